// The pattern meter's table: rows survive writing and reading, a broken row names its line, and
// the ramp judgement names every rule a set of runs breaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tools/patternmeter/MeterTable.h"

namespace {

MeterRun Trial(const char* pool, const char* pattern, int throws, int attempts, int coins = 15) {
    MeterRun r;
    r.pool = pool;
    r.pattern = pattern;
    r.player = std::to_string(1);
    r.cleared = true;
    r.throws = throws;
    r.attempts = attempts;
    r.deaths = attempts - 1;
    r.coins = coins;
    for (int i = 1; i < attempts; ++i)
        r.causes.push_back("Urchin/patrol");
    return r;
}

MeterRun Flings(const char* pool, const char* pattern, bool cleared) {
    MeterRun r = Trial(pool, pattern, 4, 1);
    r.kind = MeterRun::Kind::Flings;
    r.player = "full-at-top";
    r.cleared = cleared;
    return r;
}

// A ramp that holds: throws 5, 6, 8, 12; deaths none, one in five, one in four, one in two.
// Without easy's one death, easy kills no more often than start.
MeterTable GoodRamp(bool easyKills = true) {
    MeterTable t;
    t.Add(Trial("start", "01_a", 5, 1));
    for (int i = 0; i < 3; ++i)
        t.Add(Trial("easy", "easy_a", 6, 1));
    t.Add(Trial("easy", "easy_a", 6, easyKills ? 2 : 1));
    t.Add(Trial("normal", "normal_a", 8, 1));
    t.Add(Trial("normal", "normal_a", 8, 1));
    t.Add(Trial("normal", "normal_a", 8, 2));
    t.Add(Trial("hard", "hard_a", 12, 2));
    t.Add(Flings("normal", "normal_a", false));
    t.Add(Trial("fever", "fever_a", 5, 1, 20));
    return t;
}

bool Says(const std::vector<std::string>& problems, const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

TEST(PatternMeterTable, RowsRoundTripAndABrokenRowNamesItsLine) {
    const MeterTable table = GoodRamp();
    std::stringstream text;
    table.Write(text);
    MeterTable read;
    std::string error;
    ASSERT_TRUE(read.Read(text, "t.tsv", &error)) << error;
    std::stringstream again;
    read.Write(again);
    EXPECT_EQ(again.str(), text.str());
    EXPECT_EQ(read.Runs()[4].causes, std::vector<std::string>{"Urchin/patrol"});
    EXPECT_TRUE(read.Runs()[3].causes.empty());

    std::stringstream broken("auto\teasy\teasy_a\t1\t1\t1\tmany\t0\t0\t0\t0\t\n");
    EXPECT_FALSE(read.Read(broken, "t.tsv", &error));
    EXPECT_NE(error.find("t.tsv:1"), std::string::npos) << error;
    EXPECT_NE(error.find("'many'"), std::string::npos) << error;
}

TEST(PatternMeterTable, TheRampNamesEveryRuleBroken) {
    EXPECT_EQ(GoodRamp().RampProblems(), std::vector<std::string>{});

    MeterTable flat = GoodRamp();
    flat.Add(Trial("hard", "hard_b", 6, 1));  // the hard median drops to the normal one
    flat.Add(Trial("hard", "hard_b", 6, 1));
    flat.Add(Flings("hard", "hard_b", true));
    MeterRun rush = Trial("fever", "fever_b", 5, 1, 4);
    rush.deadlyPieces = 2;
    flat.Add(rush);
    MeterRun lost = Trial("easy", "easy_b", 40, 21);
    lost.cleared = false;
    flat.Add(lost);
    const std::vector<std::string> problems = flat.RampProblems();
    EXPECT_TRUE(Says(problems, "median throws do not grow from normal (8.0) to hard (6.0)"));
    EXPECT_TRUE(Says(problems, "the death rate does not grow from normal"));
    EXPECT_TRUE(Says(problems, "hard/hard_b is cleared by straight flings"));
    EXPECT_TRUE(Says(problems, "fever/fever_b has 2 deadly pieces"));
    EXPECT_TRUE(Says(problems, "fever/fever_b pays 4.0 coins"));
    EXPECT_TRUE(Says(problems, "easy/easy_b is not cleared in 1 of 1"));

    // A harmless start is fine; a harmless easy pool above it is not.
    EXPECT_EQ(GoodRamp(false).RampProblems(),
              std::vector<std::string>{
                  "the death rate does not grow from start (0.000) to easy (0.000)"});
}

}  // namespace
