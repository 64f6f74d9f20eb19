/*
 * Checks that the tools' options parse beside the engine's own and appear in the usage text. Each
 * argument list goes through one helper, which hands DevOptions' options to the engine's parser as
 * an extension and turns the outcome into a string. Settings and error sentences share that string
 * form, so one table holds both accepted and refused command lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/app/CommandLine.h"
#include "game/dev/DevOptions.h"

namespace {

struct Case {
    std::vector<std::string_view> args;
    std::string expected;  // the tools' settings, or the error sentence
};

// Parses with the game's extension; describes the tools' settings or the error.
std::string ParseWithTools(const std::vector<std::string_view>& args) {
    // A new DevOptions for each call, so no setting carries over between cases. Parsing fills it
    // through the options it hands out, so it must live until the description is built.
    DevOptions dev;
    engine::CommandLineExtension extension;
    extension.options = dev.CommandLineOptions();
    std::string error;
    if (!engine::CommandLine::Parse(args, &error, &extension)) return error;
    return std::string(dev.autoplay ? "autoplay" : "-") + " pattern=" + dev.pattern +
           (dev.design ? " design" : "");
}

TEST(DevOptions, ParseBesideTheEngineOptions) {
    // Given twice, --pattern keeps the last value: hard/a, then easy/b, gives easy/b. Refused are
    // a value with no slash, an empty pool or name, and easy/../x.
    const std::vector<Case> cases = {
        {{}, "- pattern="},
        {{"--seed", "0", "--autoplay"}, "autoplay pattern="},
        {{"--pattern", "easy/easy_ledges", "--design", "--headless"},
         "- pattern=easy/easy_ledges design"},
        {{"--pattern=hard/a", "--pattern", "easy/b"}, "- pattern=easy/b"},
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
        {{"--autoplay", "--bogus"}, "unknown option '--bogus' (see --help)"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (std::string_view a : c.args)
            joined += std::string(a) + " ";
        EXPECT_EQ(ParseWithTools(c.args), c.expected) << "args: " << joined;
    }
}

TEST(DevOptions, AreListedInTheUsage) {
    DevOptions dev;
    engine::CommandLineExtension extension;
    extension.options = dev.CommandLineOptions();
    const std::string usage = engine::CommandLine::Usage(&extension);
    // Looks for the option with its value name, as in "--pattern POOL/NAME", and leaves the help
    // wording free to change.
    for (const char* option : {"--autoplay", "--pattern POOL/NAME", "--design"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
