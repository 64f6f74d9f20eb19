// The fader: fades over the screen, changes state while covered, swallows touches meanwhile,
// and holds the cover on the way home until the moon idles.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/anim/Anim.h"
#include "engine/input/Input.h"
#include "tests/game/core/ScreensFixture.h"
#include "tests/game/support/RealClips.h"

namespace {

using screenstest::ScreensScene;

// The frame counts split one fade into phases: 22 frames end just before full cover, 3 more pass
// it and make the state change, and 30 more outlast the way back. Alpha is still above 0.9 right
// after the change because clearing has only begun.
TEST(FaderTest, PlayFromTheLobbyCoversEntersReadyAndClearsInHalfASecondEachWay) {
    ScreensScene scene;
    scene.fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
    EXPECT_TRUE(scene.fader->isPlaying);
    EXPECT_TRUE(scene.fadeImage->RaycastTarget());
    scene.Frames(22);  // 0.46 s of the 0.5 s
    EXPECT_EQ(scene.manager->_playerState, PlayerState::DEFAULT);
    EXPECT_GT(scene.fadeImage->Alpha(), 0.9f);
    EXPECT_LT(scene.fadeImage->Alpha(), 1.0f);
    scene.Frames(3);
    EXPECT_EQ(scene.manager->_playerState, PlayerState::READY);
    EXPECT_GT(scene.fadeImage->Alpha(), 0.9f);
    scene.fader->FadeOutAndIn(static_cast<int>(PlayerState::DEFAULT));  // dropped: one at a time
    scene.Frames(30);
    EXPECT_FALSE(scene.fader->isPlaying);
    EXPECT_FLOAT_EQ(scene.fadeImage->Alpha(), 0.0f);
    EXPECT_FALSE(scene.fadeImage->RaycastTarget());
    // DEFAULT here would mean that the second request had been queued instead of dropped.
    EXPECT_EQ(scene.manager->_playerState, PlayerState::READY);
    EXPECT_EQ(scene.fader->transform->GetSiblingIndex(), 0);
}

TEST(FaderTest, TouchesDuringAFadeReachNothing) {
    ScreensScene scene;
    int clicks = 0;
    engine::GameObject* canvas = engine::GameObject::Create("Buttons");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* object = engine::GameObject::Create("Button", canvas->transform);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    object->AddComponent<engine::Image>();
    object->AddComponent<engine::Button>()->OnClick().Add([&] { ++clicks; });
    // A click takes two frames, the press in one and the release in the next. The button's anchors
    // span its canvas, so this point falls on it.
    auto tap = [&] {
        scene.Frame({engine::InputEvent::PointerDown(500.0f, 900.0f)});
        scene.Frame({engine::InputEvent::PointerUp()});
    };
    tap();
    // Proves that the button can be clicked at all; without this, an unchanged count during the
    // fade would show nothing.
    ASSERT_EQ(clicks, 1);

    scene.fader->FadeOutAndIn(static_cast<int>(PlayerState::NONE));  // a fade with no change
    // Ends with the fade or after 20 taps, which are 40 frames, so the loop is bounded even if the
    // fade never finishes.
    for (int i = 0; i < 20 && scene.fader->isPlaying; ++i)
        tap();
    EXPECT_EQ(clicks, 1);
    scene.FramesUntil([&] { return !scene.fader->isPlaying; });
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST(FaderTest, AnInactiveFaderChangesNothing) {
    ScreensScene scene;
    scene.fader->gameObject->SetActive(false);
    scene.fader->FadeOutAndIn(static_cast<int>(PlayerState::READY));
    // More than the 55 frames in which the first test sees a whole fade finish, so a late change
    // would show as well.
    scene.Frames(60);
    EXPECT_FALSE(scene.fader->isPlaying);
    EXPECT_EQ(scene.manager->_playerState, PlayerState::DEFAULT);
}

TEST(FaderTest, GoingHomeHoldsTheCoverUntilTheMoonIdlesInTheLobby) {
    ScreensScene scene;
    gametest::LoadRealClips();
    engine::GameObject* moonObject = engine::GameObject::Create("Moon");
    // Inactive until anim is set, so that activation finds the animator in place.
    moonObject->SetActive(false);
    auto* animator = moonObject->AddComponent<engine::Animator>();
    animator->SetController(engine::AnimationLibrary::Global().FindController("moon"));
    ASSERT_NE(animator->Controller(), nullptr);
    Moon* moon = moonObject->AddComponent<Moon>();
    moon->anim = animator;
    moonObject->SetActive(true);
    scene.manager->moon = moon;

    scene.manager->SetState(PlayerState::READY);
    scene.Frames(5);
    // The cover has something to wait for only if the moon is not already idling when the fade
    // starts.
    ASSERT_FALSE(scene.manager->IsMoonPlayingLobbyIdle());
    scene.fader->FadeOutAndIn(static_cast<int>(PlayerState::DEFAULT));
    scene.FramesUntil([&] { return scene.manager->_playerState == PlayerState::DEFAULT; });
    int covered = 0;
    // The cover must be complete on every frame before the moon idles. The loop gives up after 300
    // frames, and the expectation after it tells an idling moon from a loop that ran out.
    while (!scene.manager->IsMoonPlayingLobbyIdle() && covered < 300) {
        EXPECT_FLOAT_EQ(scene.fadeImage->Alpha(), 1.0f);
        scene.Frames(1);
        ++covered;
    }
    EXPECT_TRUE(scene.manager->IsMoonPlayingLobbyIdle());
    scene.FramesUntil([&] { return !scene.fader->isPlaying; });
    EXPECT_FLOAT_EQ(scene.fadeImage->Alpha(), 0.0f);
}

}  // namespace
