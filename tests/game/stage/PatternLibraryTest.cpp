// The pattern library: pools filled from their archives at creation, bags equal to their pools,
// start patterns in archive (name) order, and broken or missing archives costing only their own
// pool or entry.

#include "engine/physics/Physics2D.h"
#include "engine/terrain/PathTerrain.h"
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

// Every shipped template keeps to the pattern frame: 50 high above its slot and within the
// phone's width, both ways round. Boxes, circles and terrain points are measured in the
// template's own space.
TEST_F(PatternLibraryTest, ShippedPatternsLoadAndKeepToTheFrame) {
    Create();
    const std::string shipped = std::string(LILY_ASSETS_DIR) + "/respack/pattern/";
    for (PT type : {PT::EASY, PT::NORMAL, PT::HARD, PT::FEVER, PT::START})
        gm->AddPatternsToList(shipped, type);
    ASSERT_GE(gm->patterns_start.size(), 2u);
    EXPECT_EQ(gm->patterns_start[0]->Name().substr(0, 3), "01_");
    EXPECT_EQ(gm->patterns_start[1]->Name().substr(0, 3), "02_");

    constexpr float HALF_WIDTH = 5.4f + 1e-4f, HEIGHT = 50.0f + 1e-4f;
    for (PT type : {PT::EASY, PT::NORMAL, PT::HARD, PT::FEVER, PT::START}) {
        ASSERT_FALSE(gm->PatternPool(type).empty()) << static_cast<int>(type);
        for (const auto& pattern : gm->PatternPool(type)) {
            const engine::Transform& root = *pattern->Root().transform;
            auto check = [&](const engine::Transform& at, glm::vec2 local, const char* what) {
                const glm::vec3 p = root.InverseTransformPoint(at.TransformPoint({local, 0.0f}));
                EXPECT_LE(std::abs(p.x), HALF_WIDTH) << pattern->Name() << " " << what;
                EXPECT_GE(p.y, -1e-4f) << pattern->Name() << " " << what;
                EXPECT_LE(p.y, HEIGHT) << pattern->Name() << " " << what;
            };
            std::vector<engine::BoxCollider2D*> boxes;
            pattern->Root().GetComponentsInChildren(boxes, true);
            for (const auto* box : boxes) {
                const glm::vec2 h = box->Size() * 0.5f;
                for (glm::vec2 corner : {glm::vec2(-h.x, -h.y), glm::vec2(h.x, h.y)})
                    check(*box->transform, corner, box->gameObject->name.c_str());
            }
            std::vector<engine::CircleCollider2D*> circles;
            pattern->Root().GetComponentsInChildren(circles, true);
            for (const auto* circle : circles) {
                const float r = circle->Radius();
                check(*circle->transform, {-r, -r}, circle->gameObject->name.c_str());
                check(*circle->transform, {r, r}, circle->gameObject->name.c_str());
            }
            std::vector<engine::PathTerrain*> terrains;
            pattern->Root().GetComponentsInChildren(terrains, true);
            for (const auto* terrain : terrains)
                for (glm::vec2 point : terrain->points)
                    check(*terrain->transform, point, terrain->gameObject->name.c_str());
            EXPECT_FALSE(terrains.empty()) << pattern->Name();
        }
    }
}

}  // namespace
}  // namespace stagetest
