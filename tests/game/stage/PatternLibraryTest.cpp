// The pattern library: pools filled from their archives at creation, bags equal to their pools,
// start patterns in archive (name) order, and broken or missing archives costing only their own
// pool or entry.

#include "tests/game/stage/StageFixture.h"

namespace stagetest {
namespace {

class PatternLibraryTest : public StageFixture {};

TEST_F(PatternLibraryTest, BagsEqualTheirPoolsAndStartKeepsArchiveOrder) {
    WritePool("easy", {"e_b", "e_a", "e_c"});
    WritePool("normal", {"n_a", "n_b"});
    WritePool("hard", {"h_a", "h_b"});
    WritePool("fever", {"f_a", "f_b"});
    // Written out of order: the archive yields name order, which is stage order.
    WritePool("start", {"03_pond", "01_first", "10_last", "02_reeds"});
    Create();

    EXPECT_EQ(Names(gm->patterns_easy), (std::vector<std::string>{"e_a", "e_b", "e_c"}));
    EXPECT_EQ(Names(gm->patterns_start),
              (std::vector<std::string>{"01_first", "02_reeds", "03_pond", "10_last"}));
    for (PT type : {PT::EASY, PT::NORMAL, PT::HARD, PT::FEVER})
        EXPECT_EQ(gm->unusedPatterns.at(type), gm->PatternPool(type)) << static_cast<int>(type);
    EXPECT_EQ(gm->unusedPatterns.size(), 4u);  // the start pool has no bag
    EXPECT_EQ(gm->unusedPatterns.count(PT::START), 0u);
}

TEST_F(PatternLibraryTest, MissingFeverArchiveEmptiesOnlyThatPool) {
    WritePool("easy", {"e_a", "e_b"});
    WritePool("normal", {"n_a", "n_b"});
    WritePool("hard", {"h_a", "h_b"});
    WritePool("start", {"01_a", "02_b"});
    Create();

    EXPECT_TRUE(gm->patterns_fever.empty());
    EXPECT_TRUE(gm->unusedPatterns.at(PT::FEVER).empty());
    EXPECT_EQ(gm->patterns_easy.size(), 2u);
    EXPECT_EQ(gm->patterns_normal.size(), 2u);
    EXPECT_EQ(gm->patterns_hard.size(), 2u);
    EXPECT_EQ(gm->patterns_start.size(), 2u);
}

TEST_F(PatternLibraryTest, BrokenArchiveOrEntryCostsOnlyItself) {
    // A file that is no zip, and an archive with one malformed template among good ones.
    {
        std::FILE* file = std::fopen((assets + "/respack/pattern/hard").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("not a zip at all", file);
        std::fclose(file);
    }
    engine::ArchiveWriter writer;
    writer.AddText("a.json", PatternJson("good_a"));
    writer.AddText("b.json", R"({"name": "bad", "components": [{"type": "NoSuchThing"}]})");
    writer.AddText("c.json", "{ truncated");
    writer.AddText("d.json", PatternJson("good_d"));
    writer.AddText("notes.txt", "not a template");
    ASSERT_TRUE(writer.Write(assets + "/respack/pattern/easy"));
    WritePool("normal", {"n_a"});

    LogCapture log;
    Create();

    EXPECT_EQ(Names(gm->patterns_easy), (std::vector<std::string>{"good_a", "good_d"}));
    EXPECT_EQ(Names(gm->unusedPatterns.at(PT::EASY)), Names(gm->patterns_easy));
    EXPECT_TRUE(gm->patterns_hard.empty());
    EXPECT_EQ(gm->patterns_normal.size(), 1u);
    // Each left-out template is named with its archive entry.
    EXPECT_EQ(log.Count("pattern/easy/b.json"), 1);
    EXPECT_EQ(log.Count("pattern/easy/c.json"), 1);
}

// The shipped templates themselves are checked in ShippedPatternsTest.cpp.

}  // namespace
}  // namespace stagetest
