#pragma once
// The game binary's command line:
//
//   lilyvault [--headless] [--frames N] [--fps F] [--screen WxH] [--script FILE]
//             [--screenshot FILE] [--data-dir DIR] [--assets DIR] [--seed N] [--state-log]
//             [--autoplay] [--autoplay-early-continue] [--ads OUTCOME] [--pattern POOL/NAME]
//             [--design] [--test-scene]
//             [--help]
//
// Values follow their option as the next argument or after '=' (--frames=120); a value that
// starts with "--" needs the '=' form, so a forgotten value is reported rather than swallowing
// the next option. A later option of the same name replaces an earlier one. Every option is one
// row of the table in CommandLine.cpp, which the parser and the --help text both read.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct CommandLine {
    // A headless run without --frames stops after this many frames (10 s at 60 fps), so a
    // forgotten --frames never leaves a test or a script hanging.
    static constexpr int DEFAULT_HEADLESS_FRAMES = 600;
    static constexpr float DEFAULT_FPS = 60.0f;
    static constexpr int DEFAULT_HEADLESS_WIDTH = 1080, DEFAULT_HEADLESS_HEIGHT = 1920;
    static constexpr int DEFAULT_WINDOW_WIDTH = 540, DEFAULT_WINDOW_HEIGHT = 960;

    bool headless = false;
    // Frames to run before quitting; 0 = not given (a window runs until closed, a headless run
    // runs DEFAULT_HEADLESS_FRAMES).
    int frames = 0;
    float fps = DEFAULT_FPS;
    // 0 x 0 = not given: the mode's default (the headless screen, or the window's size).
    int screenWidth = 0, screenHeight = 0;
    std::string script;        // empty = none
    std::string recordScript;  // where to write the run's input as a script; empty = nowhere
    std::string screenshot;    // empty = none
    std::string dataDir;       // empty = the platform's data folder
    std::string assetsDir;     // empty = "assets" next to the binary
    std::optional<std::uint64_t> seed;
    bool stateLog = false;
    bool autoplay = false;
    bool autoplayEarlyContinue = false;  // the autoplay taps Continue during every ending
    // A scripted advertisement outcome (ScriptedAdOutcomeFromName); empty = the house ones.
    std::string ads;
    // A pattern trial: "POOL/NAME", one shipped pattern built alone as the stage; empty = none.
    // The game checks that the pattern exists.
    std::string pattern;
    bool design = false;     // the designers' guide lines drawn over the picture
    bool testScene = false;  // the engine's test scene even when the game sets itself up
    bool help = false;

    // The frame limit to apply: 0 means none.
    int FrameLimit() const {
        return frames > 0 ? frames : (headless ? DEFAULT_HEADLESS_FRAMES : 0);
    }

    // Parses the arguments after the program name. On a bad argument returns nothing and
    // *error (when given) holds one sentence naming the argument and what is wrong.
    static std::optional<CommandLine> Parse(std::span<const std::string_view> arguments,
                                            std::string* error);
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string* error);

    // The --help text, one option a line.
    static std::string Usage();
};

}  // namespace engine
