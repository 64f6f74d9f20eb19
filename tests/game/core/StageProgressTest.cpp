// Stage progress through the real frame loop and the game controller: the main-menu counter and
// ring, the in-game bar while the frog climbs, and the ending slow motion of a stage clear.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "tests/engine/core/Probe.h"
#include "tests/game/support/FrogRig.h"

namespace {

// Drives the game controller through real frames and checks what stage progress does to the
// counter, ring, bars and time scale. The fixture wires a camera, a frog rig, a goal at height 100
// and the UI pieces into one GameManager. Its tests then change state through SetState and
// FrogFirstFire, move the frog by hand and run frames so the manager can measure it. Time scale
// and fixed step are engine-wide statics, so the slow-motion tests read them from engine::Time,
// not from the manager.
class StageProgressTest : public testing::Test {
protected:
    StageProgressTest() {
        engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 8.0f;
        camera = cameraObject->transform;
        follow = cameraObject->AddComponent<CameraFollow>();

        engine::GameObject* object = engine::GameObject::Create("GameManager");
        // Kept inactive until every reference below is assigned, so activation finds a fully wired
        // manager.
        object->SetActive(false);
        gm = object->AddComponent<GameManager>();
        const gametest::FrogRig rig = gametest::MakeFrogRig();
        rig.object->SetActive(true);
        theFrog = rig.frog;
        frog = rig.object->transform;
        gm->frog = rig.frog;
        gm->cam = follow;

        engine::GameObject* play = engine::GameObject::Create("Play");
        goal = engine::GameObject::Create("Goal", play->transform)->transform;
        // With the goal at 100, a frog height reads directly as a percentage: 50 is expected to
        // give 0.5.
        goal->SetPosition({0.0f, 100.0f, 0.0f});
        gm->playObj = play;
        gm->goalLine = goal;
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        // The loop variable is a reference to the pointer; a plain copy would leave the bars array
        // null.
        for (engine::Image*& bar : bars)
            bar =
                engine::GameObject::Create("Bar", canvas->transform)->AddComponent<engine::Image>();
        gm->progressBar = {bars[0], bars[1]};
        bubble = engine::GameObject::Create("Bubbles")->AddComponent<engine::ParticleSystem>();
        gm->bubble = bubble;
        menuText = engine::GameObject::Create("MenuStage", canvas->transform)
                       ->AddComponent<engine::Text>();
        ring = engine::GameObject::Create("Ring", canvas->transform)->AddComponent<engine::Image>();
        gm->mainMenuStageText = menuText;
        gm->mainMenuStageProgress = ring;
        object->SetActive(true);
        // One frame lets start-up finish before a test body runs; the counter test reads its first
        // values without setting any state.
        fixture.Frames(1);
    }
    // Whether the frog has been sent on its flight into the moon.
    bool ClearMotionStarted() const { return theFrog->clearProcess.has_value(); }

    enginetest::RuntimeFixture fixture;
    // Plain pointers to objects made in the constructor; nothing here deletes them.
    GameManager* gm = nullptr;
    Frog* theFrog = nullptr;
    CameraFollow* follow = nullptr;
    engine::Transform* camera = nullptr;
    engine::Transform* frog = nullptr;
    engine::Transform* goal = nullptr;
    engine::Image* bars[2] = {};
    engine::Text* menuText = nullptr;
    engine::Image* ring = nullptr;
    engine::ParticleSystem* bubble = nullptr;
};

struct CounterCase {
    int stage;
    const char* text;
    float fill;
};

// In the first block each stage adds 0.111, so stage 5 gives 4 * 0.111 = 0.444. From stage 10 on,
// the last digit counts in tenths, so 19 gives 0.9, and a multiple of ten opens the next block at
// zero.
TEST(StageCounter, ShowsTheStageAgainstTheEndOfItsBlockOfTen) {
    const CounterCase cases[] = {
        {1, "1/10", 0.0f},   {2, "2/10", 0.111f},  {5, "5/10", 0.444f},    {9, "9/10", 0.888f},
        {10, "10/20", 0.0f}, {11, "11/20", 0.1f},  {19, "19/20", 0.9f},    {20, "20/30", 0.0f},
        {21, "21/30", 0.1f}, {99, "99/100", 0.9f}, {100, "100/110", 0.0f}, {0, "1/10", 0.0f},
        {-4, "1/10", 0.0f},  // never shown below stage 1
    };
    for (const CounterCase& c : cases) {
        const GameManager::StageCounter counter = GameManager::CounterFor(c.stage);
        EXPECT_EQ(counter.text, c.text) << "stage " << c.stage;
        // The tolerance is tight enough to tell 0.888 from 8/9, which is about 0.0009 larger.
        EXPECT_NEAR(counter.fill, c.fill, 1e-5f) << "stage " << c.stage;
    }
}

TEST_F(StageProgressTest, MainMenuCounterAndRingFollowTheStageOnEveryReset) {
    EXPECT_EQ(menuText->GetText(), "1/10");  // at creation
    EXPECT_FLOAT_EQ(ring->FillAmount(), 0.0f);
    for (const CounterCase& c : {CounterCase{5, "5/10", 0.444f}, CounterCase{19, "19/20", 0.9f},
                                 CounterCase{20, "20/30", 0.0f}}) {
        // The stage is written first because the state change is what refreshes the text and ring.
        // Going from 19 to 20 also checks that the ring drops back from 0.9 to 0.
        gm->currStage = c.stage;
        gm->SetState(PlayerState::DEFAULT);
        EXPECT_EQ(menuText->GetText(), c.text);
        EXPECT_NEAR(ring->FillAmount(), c.fill, 1e-5f);
    }
}

TEST_F(StageProgressTest, BarFollowsTheClimbFromTheFirstLaunchUntilTheGoalIsPassed) {
    gm->SetState(PlayerState::READY);
    const float destY = gm->scrollDestPos_Y;
    ASSERT_FLOAT_EQ(destY, 120.0f);  // goal + 20
    // If height were already measured in READY, this would show as 0.3.
    frog->SetPosition({0.0f, 30.0f, 0.0f});
    fixture.Frames(5);
    // Waiting for the first launch: nothing is measured yet.
    EXPECT_FLOAT_EQ(gm->stageProgress, 0.0f);
    EXPECT_FLOAT_EQ(bars[0]->FillAmount(), 0.0f);

    // Taken before the launch, since scroll progress is the camera's travel from this height.
    const float cameraStart = camera->Position().y;
    gm->FrogFirstFire();
    frog->SetPosition({0.0f, 50.0f, 0.0f});
    camera->SetPosition(camera->Position() + glm::vec3(0.0f, 12.0f, 0.0f));
    fixture.Frames(3);
    // Stage progress divides by the goal's height, 50 / 100, and not by the scroll destination of
    // 120.
    EXPECT_FLOAT_EQ(gm->stageProgress, 0.5f);
    EXPECT_FLOAT_EQ(bars[0]->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bars[1]->FillAmount(), 0.0f);  // the game-over bar is not the climb's
    // Uses the camera's actual position instead of the 12 units added above, so any movement by
    // CameraFollow during the frames is counted too.
    EXPECT_NEAR(gm->scrollProgress, (camera->Position().y - cameraStart) / destY, 1e-6f);

    // Falling back lowers the bar: it is the frog's height, not its best.
    frog->SetPosition({0.0f, 25.0f, 0.0f});
    fixture.Frames(3);
    EXPECT_FLOAT_EQ(gm->stageProgress, 0.25f);

    // Past the goal the value is not clamped, the bar is, and measuring stops.
    frog->SetPosition({0.0f, 110.0f, 0.0f});
    fixture.Frames(3);
    EXPECT_FLOAT_EQ(gm->stageProgress, 1.1f);
    EXPECT_FLOAT_EQ(bars[0]->FillAmount(), 1.0f);
    // A height of 40 would pull the value down to 0.4 if measuring were still on.
    frog->SetPosition({0.0f, 40.0f, 0.0f});
    fixture.Frames(3);
    EXPECT_FLOAT_EQ(gm->stageProgress, 1.1f);
}

TEST_F(StageProgressTest, GameOverStopsTheBar) {
    gm->SetState(PlayerState::READY);
    gm->FrogFirstFire();
    frog->SetPosition({0.0f, 40.0f, 0.0f});
    fixture.Frames(3);
    EXPECT_FLOAT_EQ(gm->stageProgress, 0.4f);
    gm->SetState(PlayerState::GAMEOVER);
    // Had the bar kept following, this height would read 0.7.
    frog->SetPosition({0.0f, 70.0f, 0.0f});
    fixture.Frames(3);
    EXPECT_FLOAT_EQ(gm->stageProgress, 0.4f);
}

TEST_F(StageProgressTest, StageClearSlowsTimeForOneRealSecondThenStartsTheClearMotion) {
    gm->SetState(PlayerState::READY);
    gm->FrogFirstFire();
    // Set by hand so that the stage clear has a flag to reset; otherwise the check below would
    // pass trivially.
    gm->isSlowMotion = true;  // aiming when the goal was crossed
    gm->SetState(PlayerState::STAGECLEAR);
    EXPECT_TRUE(gm->isStageClear);
    EXPECT_FALSE(gm->isReady);
    EXPECT_FALSE(gm->isSlowMotion);
    EXPECT_FALSE(bubble->IsPlaying()) << "the bubbles stop for the ending";
    EXPECT_FALSE(ClearMotionStarted());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.25f);
    // The fixed step shrinks with the time scale, 0.02 * 0.25, which keeps the number of physics
    // steps per real second unchanged.
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.005f);

    // 0.9 s of real time is only 0.225 s of game time: still slow, the frog still waits.
    fixture.Frames(54);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.25f);
    EXPECT_FALSE(ClearMotionStarted());

    // In the frame that returns to normal time, and not before.
    float scaleAtClearMotion = -1.0f;
    // Steps singly to catch the exact frame. With the 54 frames already run, the limit is 62
    // frames, just past one real second at 60 per second.
    for (int i = 0; i < 8 && !ClearMotionStarted(); ++i) {
        fixture.Frames(1);
        // Sampled in the frame the motion starts; if it never starts, the -1 remains and the
        // comparison with 1 fails.
        if (ClearMotionStarted()) scaleAtClearMotion = engine::Time::timeScale;
    }
    EXPECT_TRUE(ClearMotionStarted());
    EXPECT_FLOAT_EQ(scaleAtClearMotion, 1.0f);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.02f);
}

TEST_F(StageProgressTest, GameOverDuringTheEndingSlowMotionCancelsTheClearMotion) {
    gm->SetState(PlayerState::READY);
    gm->SetState(PlayerState::STAGECLEAR);
    fixture.Frames(10);
    gm->SetState(PlayerState::GAMEOVER);
    // Together with the 10 frames before, this is about 1.67 real seconds, so a one-second wait
    // left running would have ended and launched the frog.
    fixture.Frames(90);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(ClearMotionStarted()) << "no clear motion after a game over";
}

}  // namespace
