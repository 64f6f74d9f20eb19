// Stage assembly: start stages, the pattern counts of every band, the bag rules, the fever rule
// for the lowest slot, mirroring, the goal line, and rebuilding only when the stage moves on.

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/services/ScriptedRatingProvider.h"
#include "engine/services/Services.h"
#include "engine/terrain/PathTerrain.h"
#include "game/stage/PatternBands.h"
#include "tests/game/stage/StageFixture.h"

namespace stagetest {
namespace {

class StageAssemblyTest : public StageFixture {
protected:
    // A match at position 0 only, so this tests the prefix. It relies on the pools written here
    // naming their fever patterns this way.
    bool IsFever(const std::string& name) const { return name.rfind("fever_", 0) == 0; }
};

TEST_F(StageAssemblyTest, StartStagesShowTheirOwnPatternUnmirrored) {
    // The pools go to disk before Create because the controller loads them when it is made.
    WriteAllPools(3);
    Create();
    // A copy of the bags, compared after both builds: start stages must not draw from them.
    const auto bagsBefore = gm->unusedPatterns;

    Build(1);
    ASSERT_EQ(Layout(), std::vector<std::string>{"01_start"});
    engine::GameObject* first = gm->patterns_Instant[0].Get();
    EXPECT_EQ(first->transform->Parent(), gm->patternLayout[0].Get());
    // The template's own values, relative to the slot.
    EXPECT_EQ(first->transform->LocalScale(), glm::vec3(2.0f, 3.0f, 1.0f));
    EXPECT_EQ(first->transform->Position(), glm::vec3(0.0f, 40.0f, 0.0f));
    // One pattern fills slot 0, so the goal line goes to the next slot up, index 1.
    EXPECT_FLOAT_EQ(GoalY(), SLOT_HEIGHTS[1]);
    // Its path terrain was built.
    auto* block = first->GetComponentInChildren<engine::PathTerrain>();
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->FillMesh().Empty());

    Build(10);
    EXPECT_EQ(Layout(), std::vector<std::string>{"10_start"});
    EXPECT_EQ(gm->patterns_Instant[0].Get()->transform->LocalScale(), glm::vec3(2.0f, 3.0f, 1.0f));
    EXPECT_FLOAT_EQ(GoalY(), SLOT_HEIGHTS[1]);
    EXPECT_EQ(gm->unusedPatterns, bagsBefore);

    // The old stage's instance is gone after the frame.
    runtime.Frames(1);
    // Both builds put their instance under slot 0, so a count of 1 means only stage 10's is left.
    EXPECT_EQ(gm->patternLayout[0].Get()->ChildCount(), 1u);
}

TEST_F(StageAssemblyTest, PatternCountsFollowTheBands) {
    // The counts run easy, normal, hard, fever, and r is the result of the coin flip.
    struct Row {
        int stage, r;
        PatternBands::Counts counts;
    };
    // The rows sit on the edges of the bands, where an off-by-one would show. In a band with a
    // flip, r changes the mix but not the total: stages 16 to 30 hold 1+1+0+1 = 3 for r 0 and
    // 1+0+0+2 = 3 for r 1. Stage 10 is still a start stage and takes nothing from these pools.
    const Row rows[] = {
        {11, 0, {1, 0, 0, 1}},  {15, 1, {0, 1, 0, 1}},   {16, 0, {1, 1, 0, 1}},
        {30, 1, {1, 0, 0, 2}},  {31, 0, {1, 1, 0, 2}},   {40, 1, {1, 1, 0, 2}},
        {41, 0, {0, 1, 1, 2}},  {80, 1, {0, 2, 0, 2}},   {81, 0, {0, 2, 1, 1}},
        {120, 1, {0, 2, 1, 1}}, {121, 0, {0, 1, 2, 1}},  {254, 1, {0, 1, 2, 1}},
        {255, 0, {0, 1, 2, 1}}, {1000, 1, {0, 1, 2, 1}}, {10, 0, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PatternBands::CountsOf(row.stage, row.r), row.counts)
            << "stage " << row.stage << " r " << row.r;
    }
    for (int stage : {11, 15, 16, 30, 41, 80})
        EXPECT_TRUE(PatternBands::UsesCoinFlip(stage)) << stage;
    for (int stage : {10, 31, 40, 81, 121, 255})
        EXPECT_FALSE(PatternBands::UsesCoinFlip(stage)) << stage;
}

TEST_F(StageAssemblyTest, BuiltStagesHoldTheirBandsPatternCountWithTheGoalAbove) {
    WriteAllPools(4);
    Create();
    struct Row {
        int firstStage, lastStage;
        std::size_t patterns;
    };
    for (const Row& row : {Row{11, 15, 2}, Row{16, 30, 3}, Row{31, 254, 4}, Row{255, 300, 4}}) {
        for (int stage = row.firstStage; stage <= row.lastStage; ++stage) {
            Build(stage);
            ASSERT_EQ(gm->patterns_Instant.size(), row.patterns) << "stage " << stage;
            // Patterns fill the slots from 0 up, so their number is also the index of the goal's
            // slot: three patterns take slots 0 to 2 and the goal stands at slot 3.
            EXPECT_FLOAT_EQ(GoalY(), SLOT_HEIGHTS[row.patterns]) << "stage " << stage;
            runtime.Frames(1);
        }
    }
}

TEST_F(StageAssemblyTest, StagesElevenToFifteenPutTheFeverPatternInSlotOne) {
    WriteAllPools(3);
    Create();
    // The draws are random, so ten rounds of five stages give the rule fifty chances to fail.
    for (int round = 0; round < 10; ++round) {
        for (int stage = 11; stage <= 15; ++stage) {
            Build(stage);
            const std::vector<std::string> layout = Layout();
            ASSERT_EQ(layout.size(), 2u);
            EXPECT_TRUE(IsFever(layout[1])) << layout[1];
            // These stages hold one pattern besides the fever one, easy or normal by the coin
            // flip.
            EXPECT_TRUE(layout[0].rfind("easy_", 0) == 0 || layout[0].rfind("normal_", 0) == 0)
                << layout[0];
            gm->prevStage = -1;  // the same stage number again, built anew
        }
    }
}

TEST_F(StageAssemblyTest, LowestSlotNeverHoldsAFeverPattern) {
    WriteAllPools(4);
    Create();
    int feverStages = 0;
    for (int stage = 16; stage <= 200; ++stage) {
        Build(stage);
        const std::vector<std::string> layout = Layout();
        ASSERT_FALSE(layout.empty());
        EXPECT_FALSE(IsFever(layout[0])) << "stage " << stage;
        // The comparison adds at most 1 a stage, however many fever patterns it holds, so the
        // total counts stages and not patterns.
        feverStages += std::count_if(layout.begin(), layout.end(),
                                     [this](const std::string& n) { return IsFever(n); }) > 0;
        runtime.Frames(1);
    }
    // Stages 16 to 200 are 185 builds. If some had no fever pattern, the check on the lowest slot
    // would pass there without testing the rule.
    EXPECT_EQ(feverStages, 200 - 16 + 1);  // every band has a fever pattern
}

TEST_F(StageAssemblyTest, BagIsUsedUpBeforeAnyTemplateComesBack) {
    WriteAllPools(5);
    Create();
    // Stages 16 to 30 take one easy pattern each.
    std::set<std::string> easy;
    for (int stage = 16; stage <= 20; ++stage) {
        Build(stage);
        for (const std::string& name : Layout())
            if (name.rfind("easy_", 0) == 0) easy.insert(name);
    }
    // Five draws from a pool of five give five different names only if none came back early, as
    // the set drops repeats.
    EXPECT_EQ(easy.size(), 5u);
    // The bag stays empty after its last draw; it is refilled when the next one needs it.
    EXPECT_TRUE(gm->unusedPatterns.at(PT::EASY).empty());

    Build(21);  // the sixth draw refills the bag and takes one from it
    EXPECT_EQ(gm->unusedPatterns.at(PT::EASY).size(), 4u);
}

TEST_F(StageAssemblyTest, OneLeftWhenTwoAreNeededTakesItPlusOneFromTheFullPool) {
    WriteAllPools(3);
    Create();
    // Stage 31 takes two fever patterns; leave one in the bag.
    GameManager::PatternList& bag = gm->unusedPatterns[PT::FEVER];
    // The bag is a reference into the controller, so setting it decides what the next build can
    // draw, and reading it afterwards shows what that build left.
    const GameManager::PatternTemplate kept = gm->patterns_fever[1];
    bag = {kept};

    int twice = 0;
    for (int round = 0; round < 40; ++round) {
        bag = {kept};
        // A stage equal to the previous one is not rebuilt, so the previous number is cleared to
        // make stage 31 draw again each round.
        gm->prevStage = -1;
        Build(31);
        std::vector<std::string> fever;
        for (const std::string& name : Layout())
            if (IsFever(name)) fever.push_back(name);
        ASSERT_EQ(fever.size(), 2u);
        EXPECT_NE(std::find(fever.begin(), fever.end(), kept->Name()), fever.end());
        // One of the two is known to be the kept pattern, so equal names mean it was drawn again
        // after the refill.
        twice += fever[0] == fever[1] ? 1 : 0;
        // The refilled bag lost only the one drawn from it.
        EXPECT_EQ(bag.size(), gm->patterns_fever.size() - 1);
        runtime.Frames(1);
    }
    // The kept one can come up again from the refilled bag (one chance in three a build).
    EXPECT_GT(twice, 0);
    // At one chance in three, about 13 of the 40 builds should repeat it. Reaching 40 would mean
    // the second draw was not random.
    EXPECT_LT(twice, 40);
}

TEST_F(StageAssemblyTest, AboutHalfArePlacedMirroredWithScaleExactlyMinusOne) {
    WriteAllPools(4);
    Create();
    int mirrored = 0, total = 0;
    for (int stage = 31; stage <= 130; ++stage) {
        Build(stage);
        for (const auto& ref : gm->patterns_Instant) {
            const glm::vec3 scale = ref.Get()->transform->LocalScale();
            ++total;
            if (scale.x < 0.0f) {
                ++mirrored;
                // Mirroring replaces the template's scale and does not multiply it: 2, 3, 1
                // becomes -1, 1, 1, not -2, 3, 1.
                EXPECT_EQ(scale, glm::vec3(-1.0f, 1.0f, 1.0f));
                // The terrain was built for the mirrored transform.
                auto* block = ref.Get()->GetComponentInChildren<engine::PathTerrain>();
                EXPECT_FALSE(block->FillMesh().Empty());
            } else {
                EXPECT_EQ(scale, glm::vec3(2.0f, 3.0f, 1.0f));
            }
        }
        runtime.Frames(1);
    }
    // A hundred stages from 31 to 130 with four patterns each.
    EXPECT_EQ(total, 400);
    // An even chance gives about 200 of 400 with a standard deviation of 10, so the limits lie
    // four deviations out and a fair draw hardly ever misses them.
    EXPECT_GT(mirrored, 160);
    EXPECT_LT(mirrored, 240);
}

TEST_F(StageAssemblyTest, ReadyTwiceAtTheSameStageKeepsTheStageAndAsksForOneRating) {
    WriteAllPools(3);
    Create();
    auto owned = std::make_unique<engine::ScriptedRatingProvider>();
    // The reference is taken before ownership moves to Services. It stays good only until the
    // provider is cleared at the end of the test.
    engine::ScriptedRatingProvider& rating = *owned;
    engine::Services::SetRating(std::move(owned));
    gm->currStage = 5;
    gm->SetState(PlayerState::READY);
    const std::vector<std::string> built = Layout();
    ASSERT_EQ(built, std::vector<std::string>{"05_start"});
    engine::GameObject* instance = gm->patterns_Instant[0].Get();
    ASSERT_EQ(rating.requested.size(), 1u);
    EXPECT_EQ(rating.requested[0].title, "<Lilyvault> 평가하기");
    EXPECT_EQ(rating.requested[0].lowRatingMessage, "low rating message");

    runtime.Frames(2);
    gm->SetState(PlayerState::READY);
    runtime.Frames(2);
    ASSERT_EQ(gm->patterns_Instant.size(), 1u);
    // The same pointer shows that the stage was kept; a rebuilt one would have the same name, so
    // the layout alone could not tell.
    EXPECT_EQ(gm->patterns_Instant[0].Get(), instance);
    EXPECT_EQ(rating.requested.size(), 1u);

    // Stage 6 asks for none.
    gm->currStage = 6;
    gm->SetState(PlayerState::READY);
    EXPECT_EQ(Layout(), std::vector<std::string>{"06_start"});
    EXPECT_EQ(rating.requested.size(), 1u);
    // Services outlives this test, so the provider is taken out again for the tests that follow.
    engine::Services::SetRating(nullptr);
}

TEST_F(StageAssemblyTest, EmptyPoolsOrTooFewSlotsBuildWhatTheyCan) {
    // The easy, normal and hard pools are left unwritten, and the start pool covers stage 1 only.
    WritePool("start", {"01_a"});
    WritePool("fever", {"fever_0", "fever_1"});
    Create();
    LogCapture log;
    // Only fever templates to choose from: the lowest-slot rule must not spin for ever.
    Build(31);
    const std::vector<std::string> layout = Layout();
    // Stage 31 asks for one easy, one normal and two fever patterns. The first two pools give
    // nothing, so the two fever ones remain, and one has to stand in the lowest slot after all.
    EXPECT_EQ(layout.size(), 2u);
    EXPECT_GT(log.Count("pool is empty"), 0);

    // No start pattern for stage 2, and a layout short of slots.
    Build(2);
    // The stage before must be cleared even when nothing replaces it.
    EXPECT_TRUE(gm->patterns_Instant.empty());
    // With a single slot left, index 1, where a start stage's goal belongs, does not exist; the
    // build has to log that and return.
    gm->patternLayout.resize(1);
    Build(3);
    EXPECT_GT(log.Count("patternLayout has no slot 1"), 0);
}

}  // namespace
}  // namespace stagetest
