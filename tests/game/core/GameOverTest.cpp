// The game over: the widgets filled at death, the screen two seconds later with or without the
// revive offer, the continue message, the offer's dimming, and the revival at the nearest slot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/core/ScreensFixture.h"

namespace {

using screenstest::FRAME;
using screenstest::SceneOptions;
using screenstest::ScreensScene;

// Dies at `progress` and runs the frames up to just past the two seconds.
void DieAt(ScreensScene& scene, float progress) {
    // The order matters: progress is set after the first fire and before GAMEOVER, so the value
    // the game-over screen reads at death is the one asked for. The function returns void because
    // ASSERT macros need it, and a failed one leaves only this helper, not the calling test.
    scene.manager->SetState(PlayerState::READY);
    scene.manager->FrogFirstFire();
    scene.manager->stageProgress = progress;
    scene.manager->SetState(PlayerState::GAMEOVER);
    // 99 frames stop just short of the delay and two more cross it, so the pair of checks pins the
    // moment the screen appears from both sides.
    scene.Frames(99);
    ASSERT_TRUE(scene.ActiveRoots().empty() ||
                scene.ActiveRoots() != std::vector<int>{static_cast<int>(UIState::GAMEOVER)});
    scene.Frames(2);
    ASSERT_EQ(scene.ActiveRoots(), std::vector<int>{static_cast<int>(UIState::GAMEOVER)});
}

TEST(GameOverTest, TheWidgetsShowTheProgressAndTheStageOfTen) {
    struct Case {
        float progress;
        int stage;
        std::string percent, stageText;
    };
    // The percentage is rounded, so 0.456 gives 46% and 0.004 gives 0%, while the bar keeps the
    // exact fraction. The total is the stage rounded up to a multiple of ten: 10 stays in 10/10
    // and 11 starts 11/20.
    for (const Case& c : {Case{0.456f, 12, "46%", "12/20"}, Case{0.0f, 10, "0%", "10/10"},
                          Case{1.0f, 1, "100%", "1/10"}, Case{0.004f, 11, "0%", "11/20"}}) {
        ScreensScene scene;
        scene.manager->currStage = c.stage;
        scene.manager->stageProgress = c.progress;
        scene.manager->FillGameOverUI();
        EXPECT_FLOAT_EQ(scene.gameOverBar->FillAmount(), c.progress);
        EXPECT_EQ(scene.progressText->GetText(), c.percent);
        EXPECT_EQ(scene.stageText->GetText(), c.stageText);
    }
}

TEST(GameOverTest, TheReviveOfferNeedsMoreThanAQuarterAndAReadyAdvertisement) {
    struct Case {
        const char* name;
        float progress;
        SceneOptions options;
        bool offer;
    };
    // The threshold is strict: 0.25 has an exact float value and gets no offer, 0.251 does. The
    // last two cases sit well past it at 0.6, so only the advertisement or the services can
    // withhold the offer.
    const Case cases[] = {
        {"exactly a quarter", 0.25f, {}, false},
        {"just past a quarter", 0.251f, {}, true},
        {"no advertisement", 0.6f, {true, engine::ScriptedAdOutcome::NotReady}, false},
        {"no services", 0.6f, {false, engine::ScriptedAdOutcome::ReadyComplete}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreensScene scene(c.options);
        // A scene built without services may have no ads object to load from.
        if (scene.ads) scene.ads->LoadRewarded();
        DieAt(scene, c.progress);
        EXPECT_EQ(scene.offer->ActiveSelf(), c.offer);
        EXPECT_TRUE(scene.continuePart->ActiveSelf());
    }
}

TEST(GameOverTest, WithoutAnOfferTheContinueMessageIsThereAtOnceAndWithOneItFadesInLater) {
    {
        ScreensScene scene;
        // Exactly a quarter earns no offer, which selects the path without waiting.
        DieAt(scene, 0.25f);
        EXPECT_FLOAT_EQ(scene.continueText->Alpha(), 0.7f);
        EXPECT_TRUE(scene.continueButton->Enabled());
    }
    {
        ScreensScene scene;
        // Loading comes before the death so that an advertisement is ready when the screen decides
        // on the offer.
        scene.ads->LoadRewarded();
        DieAt(scene, 0.5f);
        EXPECT_FLOAT_EQ(scene.continueText->Alpha(), 0.0f);
        EXPECT_FALSE(scene.continueButton->Enabled());
        scene.Frames(48);  // still inside the second of waiting
        EXPECT_FLOAT_EQ(scene.continueText->Alpha(), 0.0f);
        scene.Frames(18);  // fading: a third of the way through its 0.67 s
        EXPECT_GT(scene.continueText->Alpha(), 0.0f);
        EXPECT_LT(scene.continueText->Alpha(), 0.7f);
        EXPECT_FALSE(scene.continueButton->Enabled());
        // The button turns on only once the message has reached its full 0.7, not during the fade.
        scene.Frames(24);
        EXPECT_FLOAT_EQ(scene.continueText->Alpha(), 0.7f);
        EXPECT_TRUE(scene.continueButton->Enabled());
        // The game-over blur rose with the screen.
        EXPECT_TRUE(scene.blur->Enabled());
        EXPECT_EQ(scene.blur->iterations, 6);
    }
}

TEST(GameOverTest, TheOfferDimsWhenItsCountdownEndsAndAResetBringsItBack) {
    ScreensScene scene;
    scene.manager->SetGameoverUITransparent();
    scene.Frames(5);
    EXPECT_LT(scene.offerImage->Alpha(), 1.0f);
    EXPECT_GT(scene.offerImage->Alpha(), 0.7f);
    scene.Frames(20);
    EXPECT_FLOAT_EQ(scene.offerImage->Alpha(), 0.7f);
    EXPECT_FLOAT_EQ(scene.offerText->Alpha(), 0.7f);

    // Puts the message and button in their finished state first, so that the checks below prove
    // the reset undid it and did not just find the starting values.
    scene.continueText->SetAlpha(0.7f);
    scene.continueButton->SetEnabled(true);
    scene.manager->GameOverUIInitialize();
    EXPECT_EQ(scene.offerImage->Color(), glm::vec4(1.0f));
    EXPECT_EQ(scene.offerText->Color(), glm::vec4(1.0f));
    EXPECT_EQ(scene.continueText->Color(), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_FALSE(scene.continueButton->Enabled());
}

TEST(GameOverTest, TheRevivalSlotIsTheNearestButNeverTheGoals) {
    const std::vector<float> slots(std::begin(ScreensScene::SLOT_YS),
                                   std::end(ScreensScene::SLOT_YS));
    struct Case {
        float frogY;
        int slot;
    };
    // The switch from slot 0 to slot 1 falls between 70 and 71. With five patterns the goal is in
    // slot 5, so heights far beyond slot 4, such as 900, still give 4.
    for (const Case c : {Case{0.0f, 0}, Case{70.0f, 0}, Case{71.0f, 1}, Case{300.0f, 4},
                         Case{380.0f, 4}, Case{900.0f, 4}}) {
        EXPECT_EQ(GameManager::NearestRevivalSlot(slots, 5, c.frogY), c.slot) << c.frogY;
    }
    // With four patterns the goal sits in slot 4 and the slot below serves instead.
    EXPECT_EQ(GameManager::NearestRevivalSlot(slots, 4, 320.0f), 3);
    // With no slots there is nothing to choose, and the answer is -1, which is not a usable index.
    EXPECT_EQ(GameManager::NearestRevivalSlot({}, 0, 1.0f), -1);
}

TEST(GameOverTest, ACompletedAdvertisementRevivesTheFrogAtXZeroInSlowMotion) {
    ScreensScene scene;
    scene.ads->LoadRewarded();
    DieAt(scene, 0.9f);
    scene.FakeBuiltPatterns();
    // The x is off centre on purpose, so the zero checked later must come from the revival.
    scene.frog->transform->SetPosition({3.5f, 372.0f, 0.0f});
    scene.manager->WatchRewardAdAndRevive();
    // The revival takes some frames, so the test waits for PLAYING with a limit of 100; the
    // assertion after it tells success from running out.
    const int frames =
        scene.FramesUntil([&] { return scene.manager->_playerState == PlayerState::PLAYING; }, 100);
    ASSERT_EQ(scene.manager->_playerState, PlayerState::PLAYING) << frames;
    EXPECT_FALSE(scene.manager->isGameOver);
    EXPECT_TRUE(scene.manager->isReady);
    EXPECT_TRUE(scene.manager->isLaunched);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, GameManager::SLOW_MOTION_FACTOR);
    EXPECT_EQ(scene.manager->currUIState, UIState::INGAME);
    const glm::vec3 at = scene.frog->transform->Position();
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 315.0f);  // slot 4: the goal's slot 5 is nearer but never used
    // The camera follows to 3 above the slot, 315 + 3.
    EXPECT_FLOAT_EQ(engine::Camera::Main()->transform->Position().y, 318.0f);
    // The fade runs on and clears.
    scene.FramesUntil([&] { return !scene.fader->isPlaying; }, 100);
    EXPECT_FLOAT_EQ(scene.fadeImage->Alpha(), 0.0f);
}

TEST(GameOverTest, ASkippedAdvertisementLeavesTheReviveButtonForAnotherTry) {
    ScreensScene scene({true, engine::ScriptedAdOutcome::ReadySkip});
    scene.ads->LoadRewarded();
    DieAt(scene, 0.9f);
    scene.manager->WatchRewardAdAndRevive();
    // Gives the skipped result time to arrive; the player must still be dead, with the button open
    // for a second call.
    scene.Frames(10);
    EXPECT_EQ(scene.manager->_playerState, PlayerState::GAMEOVER);
    EXPECT_FALSE(scene.manager->isRestartFromDeathPoint);
    EXPECT_TRUE(scene.reviveButton->Interactable());
}

}  // namespace
