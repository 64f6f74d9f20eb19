/*
 * Parses small input scripts and compares the events they give for each frame with hand-written
 * lists. A script line is a frame number, a verb and its arguments; Parse checks the lines and
 * puts them in frame order, and EventsForFrame then hands out the events of one frame. Key and tap
 * lines give a press on their own frame and a release on the next. A tap's position is not in the
 * script: a finder is asked for it when that frame is read. Errors come back as text with the file
 * name and line.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "tests/engine/input/InputTestSupport.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::ScriptedInput;

// Leaves out the finder and the error text, which scripts without tap lines do not need.
std::vector<InputEvent> Frame(const ScriptedInput& script, int frame) {
    std::vector<InputEvent> events;
    script.EventsForFrame(frame, events);
    return events;
}

TEST(ScriptedInput, ReadsEveryVerbWithCommentsBlankLinesAndCrlf) {
    const char* text =
        "# a tap, then a drag\r\n"
        "\n"
        "1 down 10 20.5   # trailing comment\r\n"
        "  1\tup\n"
        "3 fingers 2\n"
        "2 move -4 1e2\n"  // out of order: sorted by frame
        "3 key AC_Back\n"
        "5 wheel -1.5\n"
        "#\n";
    std::string error;
    const auto script = ScriptedInput::Parse(text, "tap.script", &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->FileName(), "tap.script");
    // Two events on one frame keep the order of their lines.
    EXPECT_EQ(Frame(*script, 1),
              (std::vector{InputEvent::PointerDown(10, 20.5f), InputEvent::PointerUp()}));
    EXPECT_EQ(Frame(*script, 2), (std::vector{InputEvent::PointerMove(-4, 100)}));
    EXPECT_EQ(Frame(*script, 3),
              (std::vector{InputEvent::Fingers(2), InputEvent::KeyDown(Key::Back)}));
    // No line names frame 4: it holds the release of the key pressed on frame 3.
    EXPECT_EQ(Frame(*script, 4), (std::vector{InputEvent::KeyUp(Key::Back)}));
    EXPECT_EQ(Frame(*script, 5), (std::vector{InputEvent::Wheel(-1.5f)}));
    // FormatLine goes the other way, from an event back to the script line that gives it.
    EXPECT_EQ(ScriptedInput::FormatLine(5, InputEvent::Wheel(-1.5f)), "5 wheel -1.5");
    EXPECT_TRUE(Frame(*script, 6).empty());
    EXPECT_TRUE(Frame(*script, 0).empty());
    EXPECT_EQ(script->LastFrame(), 5);
}

TEST(ScriptedInput, AKeyPressedOnConsecutiveFramesIsReleasedInBetween) {
    // Whatever the line order, the release of frame 5's press comes before frame 6's press.
    for (const char* text : {"5 key P\n6 key P\n", "6 key P\n5 key P\n"}) {
        const auto script = ScriptedInput::Parse(text, "keys", nullptr);
        ASSERT_TRUE(script);
        EXPECT_EQ(Frame(*script, 5), (std::vector{InputEvent::KeyDown(Key::P)})) << text;
        EXPECT_EQ(Frame(*script, 6),
                  (std::vector{InputEvent::KeyUp(Key::P), InputEvent::KeyDown(Key::P)}))
            << text;
        EXPECT_EQ(Frame(*script, 7), (std::vector{InputEvent::KeyUp(Key::P)})) << text;
    }
}

// A tap presses wherever its element is on its own frame, and lets go on the next; a path the
// finder does not know stops the script with the line that named it.
TEST(ScriptedInput, TapsPressWhereTheirElementIsNow) {
    const auto script = ScriptedInput::Parse(
        "# by path\n2 tap Canvas/MainMenu/PlayButton\n4 tap Main Camera\n6 tap Nowhere\n", "s",
        nullptr);
    ASSERT_TRUE(script);
    std::vector<std::string> asked;
    // Records each path asked for and returns an X that grows with the count, 100 and then 200, so
    // the test can tell when and how often it was called.
    const ScriptedInput::TapFinder find =
        [&asked](const std::string& path) -> std::optional<glm::vec2> {
        asked.push_back(path);
        if (path == "Nowhere") return std::nullopt;
        return glm::vec2(static_cast<float>(asked.size()) * 100.0f, 50.0f);
    };
    const auto at = [&](int frame, std::string* error = nullptr) {
        std::vector<InputEvent> events;
        // Passing an error string means that the frame is expected to fail; without one it must
        // succeed.
        EXPECT_EQ(script->EventsForFrame(frame, events, find, error), error == nullptr);
        return events;
    };
    EXPECT_EQ(at(2), (std::vector{InputEvent::PointerDown(100, 50)}));
    EXPECT_EQ(at(3), (std::vector{InputEvent::PointerUp()}));
    EXPECT_EQ(at(4), (std::vector{InputEvent::PointerDown(200, 50)}));
    // Three frames were read but only two paths were asked for, as the release on frame 3 needs no
    // position. A path may contain spaces, as "Main Camera" does.
    EXPECT_EQ(asked, (std::vector<std::string>{"Canvas/MainMenu/PlayButton", "Main Camera"}));
    std::string error;
    at(6, &error);
    EXPECT_EQ(error, "s:4: no interface element at 'Nowhere' on frame 6");
    // The last tap is on frame 6, and its release makes frame 7 the last.
    EXPECT_EQ(script->LastFrame(), 7);
}

TEST(ScriptedInput, EmptyScriptHasNoFrames) {
    const auto script = ScriptedInput::Parse("# nothing\n\n", "empty", nullptr);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->LastFrame(), 0);
    EXPECT_TRUE(Frame(*script, 1).empty());
}

TEST(ScriptedInput, MalformedLinesNameTheFileLineAndFault) {
    // Messages are compared in full. Lines count from 1 with comments and blank lines included, so
    // the short "down" after an empty line is s:3. 2147483647 is refused for a key, whose release
    // would fall on the next frame, a number that a 32-bit int cannot hold. The words nan and inf
    // are refused although common number parsers accept them. An unknown key longer than 40
    // characters is cut to 40 and followed by three dots: the last one has 41.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 jump 3 4",
         "s:1: unknown event 'jump' (expected down, move, up, fingers, key, wheel or tap)"},
        {"1 down 3 4\n\n2 down 3", "s:3: 'down' needs X and Y"},
        {"1 move", "s:1: 'move' needs X and Y"},
        {"1 key", "s:1: 'key' needs one argument"},
        {"1 tap", "s:1: 'tap' needs the object path of an interface element"},
        {"1 up now", "s:1: unexpected 'now' after 'up'"},
        {"1 down 1 2 3", "s:1: unexpected '3' after 'down'"},
        {"1 down x 2", "s:1: X 'x' is not a number"},
        {"1 down 1 2px", "s:1: Y '2px' is not a number"},
        {"1 move nan 2", "s:1: X 'nan' is not a number"},
        {"1 move 1 inf", "s:1: Y 'inf' is not a number"},
        {"# c\n0 up", "s:2: frame number '0' must be 1 or more"},
        {"-3 up", "s:1: frame number '-3' must be 1 or more"},
        {"1.5 up", "s:1: frame number '1.5' is not a whole number"},
        {"up", "s:1: frame number 'up' is not a whole number"},
        {"2147483647 key A", "s:1: frame number '2147483647' is too large"},
        {"99999999999999999999 up", "s:1: frame number '99999999999999999999' is too large"},
        {"1", "s:1: an event (down, move, up, fingers, key, wheel or tap) must follow the frame"},
        {"1 wheel up", "s:1: wheel notches 'up' is not a number"},
        {"1 fingers -1", "s:1: finger count '-1' is not a whole number 0 or more"},
        {"1 fingers two", "s:1: finger count 'two' is not a whole number 0 or more"},
        {"1 key Hyper", "s:1: unknown key 'Hyper'"},
        {"1 DOWN 1 1",
         "s:1: unknown event 'DOWN' (expected down, move, up, fingers, key, wheel or tap)"},
        {"1 key 0123456789012345678901234567890123456789X",
         "s:1: unknown key '0123456789012345678901234567890123456789...'"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message from the case before cannot pass for this
        // one.
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(c.text, "s", &error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
        // Without somewhere to put the message it still fails cleanly.
        EXPECT_FALSE(ScriptedInput::Parse(c.text, "s", nullptr)) << c.text;
    }
}

TEST(ScriptedInput, LoadFileReadsTheFileAndReportsWhatCannotBeRead) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "lilyvault_scripted_input";
    std::filesystem::create_directories(folder);
    const std::string good = (folder / "good.script").string();
    const std::string bad = (folder / "bad.script").string();
    // The unnamed streams close at the end of each statement, so the text is written out before
    // LoadFile opens the files.
    std::ofstream(good) << "2 down 1 1\n";
    std::ofstream(bad) << "2 down 1 1\n2 down\n";

    std::string error;
    const auto script = ScriptedInput::LoadFile(good, &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->LastFrame(), 2);
    EXPECT_EQ(script->FileName(), good);

    EXPECT_FALSE(ScriptedInput::LoadFile(bad, &error));
    EXPECT_EQ(error, bad + ":2: 'down' needs X and Y");

    const std::string missing = (folder / "missing.script").string();
    EXPECT_FALSE(ScriptedInput::LoadFile(missing, &error));
    EXPECT_EQ(error, "cannot read input script " + missing + ": No such file or directory");

    // On some systems a folder can be opened like a file and fails only when read, so it is
    // expected to have a message of its own.
    EXPECT_FALSE(ScriptedInput::LoadFile(folder.string(), &error));
    EXPECT_EQ(error, "cannot read input script " + folder.string() + ": it is a folder");
    std::filesystem::remove_all(folder);
}

}  // namespace
