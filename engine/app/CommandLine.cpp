/*
 * Turns the program's arguments into a CommandLine value, or into one sentence about the first bad
 * argument, and lays out the help text. Rows merges the engine's table with the game's extension
 * into one list; Parse searches that list by name and Usage prints it in order. For each argument
 * Parse works out the value and hands it to the row's apply function, which checks it, stores it
 * and answers with an empty string or the end of an error sentence. Engine options write into the
 * CommandLine being built, while extension options write wherever their own apply puts the value.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/ScriptedStoreProvider.h"

namespace engine {
namespace {

// Bounds that keep a mistyped value from turning into a window no screen shows or a frame time
// the loop cannot keep.
constexpr int MAX_SCREEN_SIDE = 16384;
// The error sentences of --fps and --screen spell these limits out as text, so a changed bound
// needs its message changed too.
constexpr float MIN_FPS = 1.0f, MAX_FPS = 1000.0f;
// Long enough for any sensible value, short enough that binary junk stays readable.
constexpr std::size_t QUOTED_VALUE_MAX = 40;
// The --help layout: help texts start at this column and wrap before this width.
constexpr std::size_t USAGE_HELP_COLUMN = 22, USAGE_WIDTH = 80;

}  // namespace

// Cuts by bytes: a value of 40 is quoted whole, one of 41 becomes its first 40 and "...". Defined
// between the two unnamed namespaces because a member of CommandLine cannot be defined inside one,
// yet the table below needs it.
std::string CommandLine::Quoted(std::string_view value) {
    std::string quoted = "'";
    quoted.append(value.substr(0, QUOTED_VALUE_MAX));
    if (value.size() > QUOTED_VALUE_MAX) quoted.append("...");
    quoted.push_back('\'');
    return quoted;
}

namespace {

// Whole-token parses: from_chars alone would take "12abc" as 12.
template <class T>
std::optional<T> Whole(std::string_view text) {
    // Any leftover character, a leading space or plus sign, and a number too big for T all give
    // nullopt, so a caller only has to check its own range.
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Applies the value to the options; returns what is wrong with it, or an empty string.
using Apply = std::string (*)(CommandLine& options, std::string_view value);

// One engine option. A null help means the text depends on the extension and is built in Rows. The
// apply functions are lambdas without captures, which is what lets them convert to a plain
// function pointer.
struct Option {
    const char* name;       // "--frames"
    const char* valueName;  // "N"; nullptr for a switch
    const char* help;
    Apply apply;
};

// Refuses an empty value, as from "--script=", because an empty field already means the option was
// not given. On refusal the field is left as it was.
std::string SetText(std::string& field, std::string_view value, const char* what) {
    if (value.empty()) return std::string("needs ") + what + ", not an empty string";
    field = std::string(value);
    return {};
}

// The one table of options. Options that later builds fill are accepted already and their help
// says so, so scripts written for them keep working.
const std::vector<Option>& Options() {
    // Built on the first call and kept until the program ends, so the Option pointers stored in
    // rows stay valid.
    static const std::vector<Option> options = {
        {"--headless", nullptr, "run without a window: a fixed frame time, input from --script",
         [](CommandLine& o, std::string_view) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", "N",
         "quit after N frames (a headless run defaults to 600; a window runs until closed)",
         [](CommandLine& o, std::string_view v) {
             // Read into a wider type and then range-checked, so the cast below cannot narrow:
             // 3000000000 parses but exceeds INT_MAX and is refused. Zero is refused because in
             // this field it stands for "not given".
             const auto n = Whole<long long>(v);
             if (!n || *n < 1 || *n > INT_MAX) {
                 return "wants a whole number of frames, 1 or more, not " + CommandLine::Quoted(v);
             }
             o.frames = static_cast<int>(*n);
             return std::string();
         }},
        {"--fps", "F",
         "frames per second: the fixed frame time of a headless run, the frame-rate cap of a "
         "window (default 60)",
         [](CommandLine& o, std::string_view v) {
             const auto f = Whole<float>(v);
             // from_chars accepts "nan" and "inf". NaN compares false with both bounds and would
             // slip through the range test alone, hence isfinite.
             if (!f || !std::isfinite(*f) || *f < MIN_FPS || *f > MAX_FPS) {
                 return "wants a number of frames per second from 1 to 1000, not " +
                        CommandLine::Quoted(v);
             }
             o.fps = *f;
             return std::string();
         }},
        {"--screen", "WxH",
         "screen size in pixels (headless default 1080x1920; a window opens at 540x960)",
         [](CommandLine& o, std::string_view v) {
             // Splits at the first x: "1080x1920" gives "1080" and "1920". In "10x20x30" the
             // second part is "20x30", which is not a whole number, so the size is refused.
             const std::size_t x = v.find_first_of("xX");
             const auto w = x == std::string_view::npos ? std::nullopt : Whole<int>(v.substr(0, x));
             const auto h =
                 x == std::string_view::npos ? std::nullopt : Whole<int>(v.substr(x + 1));
             if (!w || !h || *w < 1 || *h < 1 || *w > MAX_SCREEN_SIDE || *h > MAX_SCREEN_SIDE) {
                 return "wants a size WIDTHxHEIGHT in pixels, each from 1 to 16384 (like "
                        "1080x1920), not " +
                        CommandLine::Quoted(v);
             }
             // Both sides are stored together, after both have passed, so a refused size never
             // leaves one of them set.
             o.screenWidth = *w;
             o.screenHeight = *h;
             return std::string();
         }},
        {"--script", "FILE",
         "read input from FILE, one event a line: F down X Y, F move X Y, F up, F fingers N, F "
         "key NAME, F tap PATH (F = frame from 1, X Y = pixels from the top left, PATH = the "
         "object path of an interface element, # comments)",
         [](CommandLine& o, std::string_view v) { return SetText(o.script, v, "a file name"); }},
        {"--record-script", "FILE",
         "write every input event of the run to FILE in the --script format, so the run can "
         "be replayed exactly (a run the game played by itself becomes a test script)",
         [](CommandLine& o, std::string_view v) {
             return SetText(o.recordScript, v, "a file name");
         }},
        {"--screenshot", "FILE",
         "save the last frame as a PNG image in FILE when the run ends (drawn again into "
         "an image of the screen's size)",
         [](CommandLine& o, std::string_view v) {
             return SetText(o.screenshot, v, "a file name");
         }},
        {"--data-dir", "DIR", "keep the player's files (settings, save file) in DIR",
         [](CommandLine& o, std::string_view v) { return SetText(o.dataDir, v, "a folder name"); }},
        {"--assets", "DIR", "read the resource archives from DIR",
         [](CommandLine& o, std::string_view v) {
             return SetText(o.assetsDir, v, "a folder name");
         }},
        {"--seed", "N",
         "seed the shared random generator (a whole number 0 or more) to repeat a run",
         [](CommandLine& o, std::string_view v) {
             // An unsigned parse takes no minus sign, so "-1" is refused instead of wrapping to a
             // huge seed. Zero is a real seed, since the optional field tells it apart from no
             // seed.
             const auto n = Whole<std::uint64_t>(v);
             if (!n) return "wants a whole number 0 or more, not " + CommandLine::Quoted(v);
             o.seed = *n;
             return std::string();
         }},
        // The help names the lines the game prints (see StateLogHelp).
        {"--state-log", nullptr, nullptr,
         [](CommandLine& o, std::string_view) {
             o.stateLog = true;
             return std::string();
         }},
        {"--ads", "OUTCOME",
         "scripted advertisements instead of the house ones: ready-complete, ready-skip, fail, "
         "never or not-ready",
         [](CommandLine& o, std::string_view v) {
             if (!ScriptedAdOutcomeFromName(v)) {
                 return "wants ready-complete, ready-skip, fail, never or not-ready, not " +
                        CommandLine::Quoted(v);
             }
             o.ads = std::string(v);
             return std::string();
         }},
        {"--push-message", "FILE",
         "start as if opened from a push message's notification: FILE holds the message as "
         "JSON, {\"notificationOpened\": true, \"data\": {\"url\": \"https://...\"}}",
         [](CommandLine& o, std::string_view v) {
             return SetText(o.pushMessage, v, "a file name");
         }},
        {"--store", "OUTCOME",
         "a scripted store instead of the house one: succeed, fail, cancel, not-initialized or "
         "restore-no-ads",
         [](CommandLine& o, std::string_view v) {
             if (!ScriptedStoreOutcomeFromName(v)) {
                 return "wants succeed, fail, cancel, not-initialized or restore-no-ads, not " +
                        CommandLine::Quoted(v);
             }
             o.store = std::string(v);
             return std::string();
         }},
        {"--test-scene", nullptr,
         "run the engine's built-in test scene instead of the game (for checking the engine)",
         [](CommandLine& o, std::string_view) {
             o.testScene = true;
             return std::string();
         }},
        {"--help", nullptr, "show this text and quit",
         [](CommandLine& o, std::string_view) {
             // Sets a flag and lets parsing go on, so a bad argument after --help still makes
             // Parse fail.
             o.help = true;
             return std::string();
         }},
    };
    return options;
}

// One row of either table, as the parser and the usage text see it.
struct Row {
    // The name pointers are borrowed from the tables, and exactly one of engine and extension is
    // set. A row of the game's points into the extension's option vector, so it must not outlive
    // that vector or see it change.
    const char* name;
    const char* valueName;
    std::string help;
    const Option* engine = nullptr;                // an engine option, or
    const CommandLineOption* extension = nullptr;  // one the game added
};

// Without an extension, or with one that names no keys, the help falls back to the general form "F
// KEY VALUE".
std::string StateLogHelp(const CommandLineExtension* extension) {
    const std::string lines = extension && !extension->stateLogKeys.empty()
                                  ? extension->stateLogKeys
                                  : std::string("F KEY VALUE");
    return "print each change of state on standard output, one line each: " + lines +
           " (F = frame)";
}

// The engine's options, the extension's, then --help.
std::vector<Row> Rows(const CommandLineExtension* extension) {
    std::vector<Row> rows;
    const Option* help = nullptr;
    for (const Option& option : Options()) {
        // Held back here and added after the loops, so --help closes the list even when the game
        // adds options. The string_view makes this compare the text, not the pointers.
        if (std::string_view(option.name) == "--help") {
            help = &option;
            continue;
        }
        const std::string text = option.help ? option.help : StateLogHelp(extension);
        rows.push_back({option.name, option.valueName, text, &option, nullptr});
    }
    if (extension) {
        // An extension option's help must not be null, as it is turned into a std::string here; a
        // null valueName is fine and marks a switch.
        for (const CommandLineOption& option : extension->options)
            rows.push_back({option.name, option.valueName, option.help, nullptr, &option});
    }
    // Relies on the engine table having a --help row; without it the pointer would still be null
    // here.
    rows.push_back({help->name, help->valueName, help->help, help, nullptr});
    return rows;
}

// Matches whole names only and returns the first hit, so an engine option listed ahead of the
// extension's wins over one of the same name. The result points into rows and lasts as long as
// that vector.
const Row* FindRow(const std::vector<Row>& rows, std::string_view name) {
    if (name == "-h") name = "--help";
    for (const Row& row : rows) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

}  // namespace

// Works from left to right and stops at the first bad argument. The options gathered so far are
// then dropped, but values already given to an extension's apply are not taken back.
std::optional<CommandLine> CommandLine::Parse(std::span<const std::string_view> arguments,
                                              std::string* error,
                                              const CommandLineExtension* extension) {
    auto fail = [error](std::string message) -> std::optional<CommandLine> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    CommandLine options;
    const std::vector<Row> rows = Rows(extension);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The size test turns away an empty argument and a lone "-", while "-h" is just long
        // enough.
        if (argument.size() < 2 || argument[0] != '-') {
            return fail("unexpected argument " + CommandLine::Quoted(argument) +
                        "; options start with -- (see --help)");
        }
        // Only the first '=' splits, so "--script=a=b" has the value "a=b". Without one, find
        // gives npos and substr returns the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const Row* option = FindRow(rows, name);
        if (!option) return fail("unknown option " + CommandLine::Quoted(name) + " (see --help)");

        std::string_view value;
        if (option->valueName == nullptr) {
            if (equals != std::string_view::npos) {
                return fail(std::string(option->name) + " takes no value, but was given " +
                            CommandLine::Quoted(argument.substr(equals + 1)));
            }
        } else if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
            // Takes the next argument and steps past it. Only a leading "--" holds it back, so in
            // "--seed -5" the "-5" is taken as the value and refused by the option's own check.
            value = arguments[++i];
        } else {
            return fail(std::string(option->name) + " needs a value: " + option->name + " " +
                        option->valueName);
        }

        // A switch gets an empty value here. The answer completes a sentence begun with the
        // option's name, as in "--frames wants a whole number of frames, 1 or more, not '0'".
        const std::string problem = option->engine ? option->engine->apply(options, value)
                                                   : option->extension->apply(value);
        if (!problem.empty()) return fail(std::string(option->name) + " " + problem);
    }
    return options;
}

// Skips argv[0], the program name. The views point into argv, which therefore has to stay put
// during the call.
std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string* error,
                                              const CommandLineExtension* extension) {
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return Parse(arguments, error, extension);
}

std::string CommandLine::Usage(const CommandLineExtension* extension) {
    std::string text = "usage: lilyvault [options]\n";
    if (extension && !extension->about.empty()) text += extension->about + "\n";
    text += "\noptions:\n";
    for (const Row& option : Rows(extension)) {
        std::string left = "  ";
        if (std::string_view(option.name) == "--help") left += "-h, ";
        left += option.name;
        if (option.valueName) left += std::string(" ") + option.valueName;
        // Long option names start their help on the next line.
        if (left.size() + 2 > USAGE_HELP_COLUMN) {
            text += left + "\n";
            left.clear();
        }
        // Pads to the help column. "  --screenshot FILE" has 19 characters and gets 3 spaces; "
        // --record-script FILE" has 22, so it was already written on its own line and this makes a
        // blank margin of 22.
        left.resize(USAGE_HELP_COLUMN, ' ');
        text += left;
        // The help, wrapped at word ends and indented under itself.
        std::string_view help = option.help;
        // Column counts the characters on the current line. A word at the help column is placed
        // without a wrap or a space before it, even if it is too long for the width.
        std::size_t column = USAGE_HELP_COLUMN;
        while (!help.empty()) {
            const std::size_t space = help.find(' ');
            const std::string_view word = help.substr(0, space);
            // The npos case needs its own branch: npos + 1 wraps to 0, so substr would return the
            // same text again and the loop would never end.
            help = space == std::string_view::npos ? std::string_view() : help.substr(space + 1);
            // The 1 is the space before the word. At column 74 a word of 5 letters ends at exactly
            // 80 and stays; one of 6 moves to the next line.
            if (column > USAGE_HELP_COLUMN && column + 1 + word.size() > USAGE_WIDTH) {
                text += "\n" + std::string(USAGE_HELP_COLUMN, ' ');
                column = USAGE_HELP_COLUMN;
            } else if (column > USAGE_HELP_COLUMN) {
                text += ' ';
                ++column;
            }
            text += word;
            column += word.size();
        }
        text += "\n";
    }
    // These numbers repeat the EXIT_ constants of App.h as text, so the two have to change
    // together.
    text +=
        "\n"
        "exit status: 0 after a clean quit, 1 when the game cannot run (the message says\n"
        "why), 2 for a bad command line.\n";
    return text;
}

}  // namespace engine
