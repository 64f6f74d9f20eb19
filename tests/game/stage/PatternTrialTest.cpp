// The pattern trial: a name is checked against the shipped archives, and on the real game scene
// the stage is that pattern alone, built again after a clear at the same stage.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/stage/PatternTrial.h"
#include "tests/game/support/GameSceneFixture.h"

namespace {

struct CheckCase {
    const char* request;
    int exitCode;  // 0: accepted
    const char* says;
};

TEST(PatternTrialCheck, AcceptsShippedPatternsAndNamesWhatIsWrongOtherwise) {
    const CheckCase cases[] = {
        {"easy/easy_ledges", 0, ""},
        {"start/01_first_hops.json", 0, ""},
        {"bogus/easy_ledges", 2, "there is no pool 'bogus'"},
        {"easy/no_such_pattern", 2, "the easy pool has no pattern 'no_such_pattern'"},
        {"easy/../start/01_first_hops", 2, "has no pattern '../start/01_first_hops'"},
    };
    for (const CheckCase& c : cases) {
        int exitCode = 0;
        const std::string problem = PatternTrial::Check(c.request, &exitCode);
        EXPECT_EQ(exitCode, c.exitCode) << c.request << ": " << problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << c.request << ": " << problem;
        EXPECT_EQ(problem.empty(), c.exitCode == 0) << c.request;
    }
}

class PatternTrialTest : public gametest::GameSceneFixture {};

TEST_F(PatternTrialTest, TheStageIsTheTrialPatternAloneEvenAfterAClear) {
    Load();
    gm->currStage = 7;  // as a save file might say
    int clears = 0;
    PatternTrial* trial = PatternTrial::Install("hard/hard_sweeper", false, [&] { ++clears; });
    Frames(1);
    ASSERT_TRUE(trial->HasTakenOver());

    for (int round = 0; round < 2; ++round) {
        gm->SetState(PlayerState::READY);
        Frames(2);
        ASSERT_EQ(gm->patterns_Instant.size(), 1u) << round;
        const engine::GameObject* built = gm->patterns_Instant[0].Get();
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->name, "hard_sweeper");
        EXPECT_EQ(built->transform->LocalScale().x, 1.0f);  // never mirrored
        EXPECT_EQ(gm->GoalLine()->Position(), gm->patternLayout[1].Get()->Position());

        gm->SetState(PlayerState::STAGECLEAR);
        Frames(1);
        EXPECT_EQ(gm->currStage, PatternTrial::TRIAL_STAGE);
        EXPECT_EQ(clears, 1) << "only the first clear is reported";
    }
}

}  // namespace
