/*
 * Checks the command line parser through tables of argument lists, and the usage text line by
 * line. Describe() flattens a parsed result into one string, so a good case also fails when an
 * option disturbs a field it should leave alone. A bad case expects no result and compares the
 * whole error sentence. Joined() only serves the failure messages, to tell which row went wrong.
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
    std::ostringstream out;
    // frames is what was asked for and FrameLimit() what applies: without --frames the limit is
    // 600 when headless and 0 in a window. The text fields are always printed, even when empty,
    // while the switches after the seed appear only when set. An unset seed prints as "-", which
    // keeps it apart from --seed 0.
    out << (o.headless ? "headless" : "window") << " frames=" << o.frames
        << " limit=" << o.FrameLimit() << " fps=" << o.fps << " screen=" << o.screenWidth << "x"
        << o.screenHeight << " script=" << o.script << " screenshot=" << o.screenshot
        << " data=" << o.dataDir << " assets=" << o.assetsDir
        << " seed=" << (o.seed ? std::to_string(*o.seed) : "-") << (o.stateLog ? " state-log" : "")
        << (o.autoplay ? " autoplay" : "") << (o.pattern.empty() ? "" : " pattern=" + o.pattern)
        << (o.design ? " design" : "") << (o.help ? " help" : "");
    return out.str();
}

std::string Joined(const std::vector<std::string_view>& args) {
    std::string out;
    for (auto a : args) {
        // The space goes in before every argument but the first. An empty argument therefore shows
        // only as an extra space, as in the row that gives --script an empty name.
        if (!out.empty()) out += ' ';
        out += a;
    }
    return out;
}

struct GoodCase {
    // The views do not own their text. They point at string literals here, which last for the
    // whole program.
    std::vector<std::string_view> args;
    std::string expected;
};

TEST(CommandLine, ParsesEveryOption) {
    // Several rows sit on the edge of what is allowed: 1 and 16384 for a screen side, 1000 for
    // fps, and 18446744073709551615, the largest unsigned 64-bit number, for the seed. The size
    // "1X16384" also shows that a capital X is accepted; it comes back as "1x16384" because
    // Describe() writes its own x between the two numbers.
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
        {{"--seed", "0", "--autoplay"},
         "window frames=0 limit=0 fps=60 screen=0x0 script= screenshot= data= assets= seed=0 "
         "autoplay"},
        {{"--seed", "18446744073709551615"},
         "window frames=0 limit=0 fps=60 screen=0x0 script= screenshot= data= assets= "
         "seed=18446744073709551615"},
        {{"--pattern", "easy/easy_ledges", "--design"},
         "window frames=0 limit=0 fps=60 screen=0x0 script= screenshot= data= assets= seed=- "
         "pattern=easy/easy_ledges design"},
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
    for (const GoodCase& c : cases) {
        std::string error;
        const auto parsed = CommandLine::Parse(c.args, &error);
        // Fatal, since the next line reads the result, which a failed parse does not have. A wrong
        // description only marks its row, and the loop goes on.
        ASSERT_TRUE(parsed) << "args: " << Joined(c.args) << "\nerror: " << error;
        EXPECT_EQ(Describe(*parsed), c.expected) << "args: " << Joined(c.args);
    }
}

struct BadCase {
    std::vector<std::string_view> args;
    std::string message;  // the whole sentence
};

TEST(CommandLine, RefusesBadArgumentsWithOneSentence) {
    // Rows come in near pairs that mark where one rule ends and the next begins. "--frames
    // --headless" counts as a missing value, because the next argument starts with two dashes,
    // while "--fps -1" takes "-1" as the value and refuses it for its range. "nan" has a row of
    // its own because it compares false with both limits, so testing only for too small or too
    // large would let it through. The last row has 43 characters, of which the message keeps the
    // first 40 and adds "...".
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
        {{"--pattern", "easy"},
         "--pattern wants a pool and a pattern name as POOL/NAME (like easy/easy_ledges), not "
         "'easy'"},
        {{"--pattern", "easy/"},
         "--pattern wants a pool and a pattern name as POOL/NAME (like easy/easy_ledges), not "
         "'easy/'"},
        {{"--pattern=/x"},
         "--pattern wants a pool and a pattern name as POOL/NAME (like easy/easy_ledges), not "
         "'/x'"},
        {{"--pattern", "easy/../x"},
         "--pattern wants a pool and a pattern name as POOL/NAME (like easy/easy_ledges), not "
         "'easy/../x'"},
        {{"--design=1"}, "--design takes no value, but was given '1'"},
        // Junk is cut short in the message.
        {{"--frames", "0123456789012345678901234567890123456789XYZ"},
         "--frames wants a whole number of frames, 1 or more, not "
         "'0123456789012345678901234567890123456789...'"},
    };
    for (const BadCase& c : cases) {
        // A fresh string for each row, so a message left by the row before cannot pass for this
        // one's.
        std::string error;
        const auto parsed = CommandLine::Parse(c.args, &error);
        // The text after << is evaluated only when the check fails, that is, when there is a
        // result to describe. The check is not fatal, so the message is still compared and the
        // remaining rows still run.
        EXPECT_FALSE(parsed) << "args: " << Joined(c.args) << "\nparsed as: " << Describe(*parsed);
        EXPECT_EQ(error, c.message) << "args: " << Joined(c.args);
    }
}

TEST(CommandLine, UsageNamesEveryOptionAndNoneIsLeftInactive) {
    const std::string usage = CommandLine::Usage();
    // The names are searched together with their value placeholders, so "--frames N" fails if the
    // usage text drops or renames the N.
    for (const char* option :
         {"--headless", "--frames N", "--fps F", "--screen WxH", "--script FILE",
          "--screenshot FILE", "--data-dir DIR", "--assets DIR", "--seed N", "--state-log",
          "--autoplay", "--pattern POOL/NAME", "--design", "-h, --help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    std::istringstream lines(usage);
    int notActive = 0;
    for (std::string line; std::getline(lines, line);) {
        // getline drops the line end, so 80 is the visible width, counted in bytes. Printing the
        // line makes the one that is too long easy to find.
        EXPECT_LE(line.size(), 80u) << line;
        if (line.find("not active yet") != std::string::npos) ++notActive;
    }
    // Counts the usage lines that contain this phrase, so an option listed with that note fails
    // the test.
    EXPECT_EQ(notActive, 0) << "every option does what it says";
}

}  // namespace
