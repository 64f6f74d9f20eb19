#pragma once
// The program's command line: the engine's options
//
//   lilyvault [--headless] [--frames N] [--fps F] [--screen WxH] [--script FILE]
//             [--record-script FILE] [--screenshot FILE] [--data-dir DIR] [--assets DIR]
//             [--seed N] [--state-log] [--ads OUTCOME] [--store OUTCOME]
//             [--push-message FILE] [--test-scene]
//             [--help]
//
// and the ones a game adds through a CommandLineExtension (its development tools, say), which
// parse into the game's own settings. Values follow their option as the next argument or after
// '=' (--frames=120); a value that starts with "--" needs the '=' form, so a forgotten value is
// reported rather than swallowing the next option. A later option of the same name replaces an
// earlier one. Every option is one row of a table (the engine's in CommandLine.cpp, then the
// extension's), which the parser and the --help text both read.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One option a game adds. `apply` takes the value ("" for a switch) and returns what is wrong
// with it as the end of a sentence that starts with the option's name ("wants ..."), or an
// empty string.
struct CommandLineOption {
    const char* name;       // "--pattern"
    const char* valueName;  // "POOL/NAME"; nullptr for a switch
    const char* help;
    std::function<std::string(std::string_view value)> apply;
};

// What a game adds to the command line: its options and the words of its --help text.
struct CommandLineExtension {
    std::string about;         // one line under the usage line: what the program is
    std::string stateLogKeys;  // the lines its --state-log prints ("F state NAME, F coins N")
    std::vector<CommandLineOption> options;
};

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
    // A scripted advertisement outcome (ScriptedAdOutcomeFromName); empty = the house ones.
    std::string ads;
    // A push message the game is opened with (a JSON file); empty = none.
    std::string pushMessage;
    // A scripted store outcome (ScriptedStoreOutcomeFromName); empty = the house store.
    std::string store;
    bool testScene = false;  // the engine's test scene even when the game sets itself up
    bool help = false;

    // The frame limit to apply: 0 means none.
    int FrameLimit() const {
        return frames > 0 ? frames : (headless ? DEFAULT_HEADLESS_FRAMES : 0);
    }

    // Parses the arguments after the program name, the extension's options among them (their
    // values go to the extension's `apply`). On a bad argument returns nothing and *error
    // (when given) holds one sentence naming the argument and what is wrong.
    static std::optional<CommandLine> Parse(std::span<const std::string_view> arguments,
                                            std::string* error,
                                            const CommandLineExtension* extension = nullptr);
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string* error,
                                            const CommandLineExtension* extension = nullptr);

    // The --help text, one option a line: the engine's, then the extension's.
    static std::string Usage(const CommandLineExtension* extension = nullptr);

    // A value as the error sentences quote it ('value'), cut short when it is long.
    static std::string Quoted(std::string_view value);
};

}  // namespace engine
