/*
 * Checks how command-line arguments become settings, and what is said when they are refused. The
 * good and bad rows are tables: each is handed to Parse, then either flattened by Describe and
 * compared with one expected string, or compared with one complete error sentence. Further tests
 * pass an extension, whose callbacks write into variables of the test, and read the usage text as
 * a user would see it. Joined only labels failures, so a broken row can be recognised by its
 * arguments.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/CommandLine.h"

namespace {

using engine::CommandLine;

// The whole parsed state in one line, so a table row states everything it expects.
std::string Describe(const CommandLine& o) {
    // The text is compared character by character, so a change to a label, a space or the order
    // here breaks the table rows. Plain settings are printed even when unset, while the trailing
    // words appear only when their option is on.
    std::ostringstream out;
    // FrameLimit() is printed beside the raw frame count because the two can differ: a headless
    // run without --frames shows frames=0 limit=600. A missing seed prints as "-", which keeps it
    // apart from a seed of 0.
    out << (o.headless ? "headless" : "window") << " frames=" << o.frames
        << " limit=" << o.FrameLimit() << " fps=" << o.fps << " screen=" << o.screenWidth << "x"
        << o.screenHeight << " script=" << o.script << " screenshot=" << o.screenshot
        << " data=" << o.dataDir << " assets=" << o.assetsDir
        << " seed=" << (o.seed ? std::to_string(*o.seed) : "-") << (o.stateLog ? " state-log" : "")
        << (o.ads.empty() ? "" : " ads=" + o.ads) << (o.testScene ? " test-scene" : "")
        << (o.help ? " help" : "");
    return out.str();
}

// Arguments are joined without quotes, so "d d" looks like two arguments in a failure message.
// That does no harm, as the result is never parsed again.
std::string Joined(const std::vector<std::string_view>& args) {
    std::string out;
    for (auto a : args) {
        if (!out.empty()) out += ' ';
        out += a;
    }
    return out;
}

// The views do not own their text. The rows are built from string literals, which live for the
// whole program; a temporary std::string put here would leave a dangling view.
struct GoodCase {
    std::vector<std::string_view> args;
    std::string expected;
};

// Rows cover both ways to give a value, "--frames 5" and "--frames=5", and the edges of the
// ranges. "1X16384" holds the smallest and largest screen sides and a capital X, and
// 18446744073709551615 is the largest unsigned 64-bit seed.
TEST(CommandLine, ParsesEveryOption) {
    // Without --frames the limit is 0 in a window and 600 when headless; a given count is the
    // limit in both modes, as with 120 and 5. The last row shows that --help does not discard the
    // options before it.
    const std::vector<GoodCase> cases = {
        {{}, "window frames=0 limit=0 fps=60 screen=0x0 script= screenshot= data= assets= seed=-"},
        {{"--headless"},
         "headless frames=0 limit=600 fps=60 screen=0x0 script= screenshot= data= assets= seed=-"},
        {{"--headless", "--frames", "120", "--state-log"},
         "headless frames=120 limit=120 fps=60 screen=0x0 script= screenshot= data= assets= "
         "seed=- state-log"},
        {{"--frames=5", "--fps=30.5"},
         "window frames=5 limit=5 fps=30.5 screen=0x0 script= screenshot= data= assets= seed=-"},
        {{"--screen", "720x1280"},
         "window frames=0 limit=0 fps=60 screen=720x1280 script= screenshot= data= assets= seed=-"},
        {{"--screen", "1X16384", "--fps", "1000"},
         "window frames=0 limit=0 fps=1000 screen=1x16384 script= screenshot= data= assets= "
         "seed=-"},
        {{"--script", "in.txt", "--screenshot", "out.png", "--data-dir", "d d", "--assets", "a"},
         "window frames=0 limit=0 fps=60 screen=0x0 script=in.txt screenshot=out.png data=d d "
         "assets=a seed=-"},
        // A value may itself start with '--' when given after '='.
        {{"--script=--odd"},
         "window frames=0 limit=0 fps=60 screen=0x0 script=--odd screenshot= data= assets= seed=-"},
        {{"--seed", "0", "--test-scene"},
         "window frames=0 limit=0 fps=60 screen=0x0 script= screenshot= data= assets= seed=0 "
         "test-scene"},
        {{"--seed", "18446744073709551615"},
         "window frames=0 limit=0 fps=60 screen=0x0 script= screenshot= data= assets= "
         "seed=18446744073709551615"},
        {{"--ads", "ready-skip"},
         "window frames=0 limit=0 fps=60 screen=0x0 script= screenshot= data= assets= seed=- "
         "ads=ready-skip"},
        // The later of two equal options wins.
        {{"--frames", "1", "--frames", "2"},
         "window frames=2 limit=2 fps=60 screen=0x0 script= screenshot= data= assets= seed=-"},
        {{"-h"},
         "window frames=0 limit=0 fps=60 screen=0x0 script= screenshot= data= assets= "
         "seed=- help"},
        {{"--headless", "--help"},
         "headless frames=0 limit=600 fps=60 screen=0x0 script= screenshot= data= assets= seed=- "
         "help"},
    };
    // The error text is new for each row, so a message printed on failure belongs to that row
    // alone.
    for (const GoodCase& c : cases) {
        std::string error;
        const auto parsed = CommandLine::Parse(c.args, &error);
        // ASSERT rather than EXPECT, because the next line dereferences the result. A refused row
        // therefore ends the test, while a wrong description lets the remaining rows run.
        ASSERT_TRUE(parsed) << "args: " << Joined(c.args) << "\nerror: " << error;
        EXPECT_EQ(Describe(*parsed), c.expected) << "args: " << Joined(c.args);
    }
}

// The message is compared in full, so rewording an error in the parser means changing its rows
// here too.
struct BadCase {
    std::vector<std::string_view> args;
    std::string message;  // the whole sentence
};

// A following argument that starts with "--" is not taken as a value, so "--frames --headless"
// lacks one. A single dash is taken: "--fps -1" gets as far as the range check. Numbers must use
// up the whole text, which rules out "12abc", and 99999999999 is refused rather than wrapped.
// Quoted junk keeps its first 40 characters, then "...".
TEST(CommandLine, RefusesBadArgumentsWithOneSentence) {
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"--headless", "-x"}, "unknown option '-x' (see --help)"},
        {{"level1"}, "unexpected argument 'level1'; options start with -- (see --help)"},
        {{"-"}, "unexpected argument '-'; options start with -- (see --help)"},
        {{"--frames"}, "--frames needs a value: --frames N"},
        {{"--frames", "--headless"}, "--frames needs a value: --frames N"},
        {{"--frames", "abc"}, "--frames wants a whole number of frames, 1 or more, not 'abc'"},
        {{"--frames", "12abc"}, "--frames wants a whole number of frames, 1 or more, not '12abc'"},
        {{"--frames", "0"}, "--frames wants a whole number of frames, 1 or more, not '0'"},
        {{"--frames", "99999999999"},
         "--frames wants a whole number of frames, 1 or more, not '99999999999'"},
        {{"--fps", "-1"}, "--fps wants a number of frames per second from 1 to 1000, not '-1'"},
        {{"--fps", "0"}, "--fps wants a number of frames per second from 1 to 1000, not '0'"},
        {{"--fps", "nan"}, "--fps wants a number of frames per second from 1 to 1000, not 'nan'"},
        {{"--fps=inf"}, "--fps wants a number of frames per second from 1 to 1000, not 'inf'"},
        {{"--fps", "1001"}, "--fps wants a number of frames per second from 1 to 1000, not '1001'"},
        {{"--screen", "0x5"},
         "--screen wants a size WIDTHxHEIGHT in pixels, each from 1 to 16384 (like 1080x1920), "
         "not '0x5'"},
        {{"--screen", "1080"},
         "--screen wants a size WIDTHxHEIGHT in pixels, each from 1 to 16384 (like 1080x1920), "
         "not '1080'"},
        {{"--screen", "x1920"},
         "--screen wants a size WIDTHxHEIGHT in pixels, each from 1 to 16384 (like 1080x1920), "
         "not 'x1920'"},
        {{"--screen", "10x20x30"},
         "--screen wants a size WIDTHxHEIGHT in pixels, each from 1 to 16384 (like 1080x1920), "
         "not '10x20x30'"},
        {{"--screen", "16385x10"},
         "--screen wants a size WIDTHxHEIGHT in pixels, each from 1 to 16384 (like 1080x1920), "
         "not '16385x10'"},
        {{"--seed", "-1"}, "--seed wants a whole number 0 or more, not '-1'"},
        {{"--seed", "1.5"}, "--seed wants a whole number 0 or more, not '1.5'"},
        {{"--script", ""}, "--script needs a file name, not an empty string"},
        {{"--data-dir="}, "--data-dir needs a folder name, not an empty string"},
        {{"--headless=yes"}, "--headless takes no value, but was given 'yes'"},
        {{"--ads", "maybe"},
         "--ads wants ready-complete, ready-skip, fail, never or not-ready, not 'maybe'"},
        {{"--test-scene=1"}, "--test-scene takes no value, but was given '1'"},
        // A game's options are unknown to the engine alone.
        {{"--autoplay"}, "unknown option '--autoplay' (see --help)"},
        // Junk is cut short in the message.
        {{"--frames", "0123456789012345678901234567890123456789XYZ"},
         "--frames wants a whole number of frames, 1 or more, not "
         "'0123456789012345678901234567890123456789...'"},
    };
    // Every row needs both halves: no result, and exactly the expected sentence in the error
    // string.
    for (const BadCase& c : cases) {
        std::string error;
        const auto parsed = CommandLine::Parse(c.args, &error);
        // GoogleTest evaluates the streamed text only when the check fails, which here means a
        // value is present. That is why dereferencing the result in this message is valid.
        EXPECT_FALSE(parsed) << "args: " << Joined(c.args) << "\nparsed as: " << Describe(*parsed);
        EXPECT_EQ(error, c.message) << "args: " << Joined(c.args);
    }
}

// A game's extension: options that write into the game's own settings, parsed among the
// engine's, and its words in the usage text.
TEST(CommandLine, AnExtensionAddsTheGamesOptionsAndWords) {
    // The callbacks below capture these two by reference, so both must outlive each Parse call
    // that uses the extension.
    std::string level;
    bool cheat = false;
    engine::CommandLineExtension extension;
    extension.about = "Jump over the puddles.";
    extension.stateLogKeys = "F puddles N";
    // Each entry gives the option, its value's placeholder, its help text and a callback. A null
    // placeholder marks an option without a value, so "--cheat=yes" is refused. A callback returns
    // an empty string to accept, or the rest of a sentence, which Parse puts after the option's
    // name.
    extension.options = {
        {"--level", "NAME", "start on level NAME",
         [&](std::string_view v) {
             // Returning here leaves level untouched. Both returns must have the type std::string,
             // or the lambda's return type could not be deduced; a bare "" at the end would not
             // compile.
             if (v == "bad") return "wants a level, not " + CommandLine::Quoted(v);
             level = std::string(v);
             return std::string();
         }},
        {"--cheat", nullptr, "never fall in",
         [&](std::string_view) {
             cheat = true;
             return std::string();
         }},
    };
    std::string error;
    // The game's options stand between the engine's, so the test also shows that parsing goes on
    // after a callback has run.
    const std::vector<std::string_view> args = {"--headless", "--level=two", "--cheat", "--frames",
                                                "3"};
    const auto parsed = CommandLine::Parse(args, &error, &extension);
    ASSERT_TRUE(parsed) << error;
    // The description holds only engine settings. The game's options must leave no trace in it and
    // show up in the captured variables instead.
    EXPECT_EQ(Describe(*parsed),
              "headless frames=3 limit=3 fps=60 screen=0x0 script= screenshot= data= assets= "
              "seed=-");
    EXPECT_EQ(level, "two");
    EXPECT_TRUE(cheat);

    const std::vector<std::string_view> bad = {"--level", "bad"};
    // The same error string serves both refusals. Since the whole text is compared, the second
    // message must replace the first, not follow it.
    EXPECT_FALSE(CommandLine::Parse(bad, &error, &extension));
    EXPECT_EQ(error, "--level wants a level, not 'bad'");
    const std::vector<std::string_view> valueless = {"--cheat=yes"};
    EXPECT_FALSE(CommandLine::Parse(valueless, &error, &extension));
    EXPECT_EQ(error, "--cheat takes no value, but was given 'yes'");

    const std::string usage = CommandLine::Usage(&extension);
    // rfind with position 0 can match only at the start, so this is a "starts with" check: the
    // about text must come directly after the usage line.
    EXPECT_EQ(usage.rfind("usage: lilyvault [options]\nJump over the puddles.\n", 0), 0u) << usage;
    // The game's state-log keys are expected to be followed by the engine's explanation of F.
    for (const char* text : {"--level NAME", "--cheat", "F puddles N (F = frame)"})
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    EXPECT_GT(usage.find("-h, --help"), usage.find("--cheat")) << "--help stays last";
}

// The placeholders are part of the searched text, so renaming one, such as N in "--frames N",
// fails here as well as dropping the option.
TEST(CommandLine, UsageNamesEveryOptionAndNoneIsLeftInactive) {
    const std::string usage = CommandLine::Usage();
    for (const char* option :
         {"--headless", "--frames N", "--fps F", "--screen WxH", "--script FILE",
          "--record-script FILE", "--screenshot FILE", "--data-dir DIR", "--assets DIR", "--seed N",
          "--state-log", "--ads OUTCOME", "--test-scene", "-h, --help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // getline strips the newline, so the limit of 80 applies to the visible line. It counts bytes,
    // which equals columns only while the text is ASCII.
    std::istringstream lines(usage);
    int notActive = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        if (line.find("not active yet") != std::string::npos) ++notActive;
    }
    EXPECT_EQ(notActive, 0) << "every option does what it says";
}

}  // namespace
