#pragma once
// Input read from a script, for headless runs and end-to-end tests (--script FILE). One event a
// line:
//
//   F down X Y     press the pointer at X, Y
//   F move X Y     move it
//   F up           release it
//   F fingers N    N fingers touch the screen
//   F key NAME     press a key on frame F and release it on frame F + 1 (names: KeyFromName)
//   F tap PATH     press the centre of the interface element at object path PATH (from the
//                  scene root, e.g. "Canvas/MainMenu/PlayButton") on frame F, release it on
//                  frame F + 1; where the element is is looked up on frame F, so a script
//                  survives layout changes
//
// F is the frame number, the first frame being 1; X and Y are screen pixels from the top-left
// and may have decimals. '#' starts a comment; blank lines are fine. Lines need not be in frame
// order: events of the same frame keep the order of their lines.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ScriptedInput {
public:
    // On a malformed line: nothing, and *error (when given) says "FILE:LINE: what is wrong".
    static std::optional<ScriptedInput> Parse(std::string_view text, std::string fileName,
                                              std::string* error);
    static std::optional<ScriptedInput> LoadFile(const std::string& path, std::string* error);

    // Where an interface element is on screen now, in pixels from the top-left; nothing when
    // no element has that object path.
    using TapFinder = std::function<std::optional<glm::vec2>(const std::string& path)>;

    // Appends the events of that frame, in order. A tap's press goes where `findTap` says; a
    // path it does not know is false with *error "FILE:LINE: ..." (no finder: every tap fails).
    bool EventsForFrame(int frame, std::vector<InputEvent>& out, const TapFinder& findTap,
                        std::string* error) const;
    // The same for scripts without taps.
    void EventsForFrame(int frame, std::vector<InputEvent>& out) const;
    // The script line that replays `event` on `frame`, e.g. "12 down 540 960", with
    // coordinates that read back exactly; empty for a key's release, which its "key" line
    // already brings.
    static std::string FormatLine(int frame, const InputEvent& event);

    // The last frame that has an event (a key's release included); 0 for an empty script.
    int LastFrame() const;

    const std::string& FileName() const { return fileName; }

private:
    struct Timed {
        int frame;
        InputEvent event;
        // A tap's press: the element's object path and the script line, for its message.
        std::string tapPath;
        int line = 0;
    };

    std::string fileName;
    std::vector<Timed> events;  // sorted by frame
};

}  // namespace engine
