#pragma once
// The shipped game scene as a player meets it, for tests: opened as after the splash, played
// from the lobby's Play through a throw to the goal, with the interface read the way a player
// sees it (shown, usable, faded in).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Fader.h"
#include "game/core/Moon.h"
#include "game/obstacles/Death.h"
#include "game/player/Frog.h"
#include "tests/game/support/GameSceneFixture.h"

namespace gametest {

// The interface elements a player taps, by object path.
namespace paths {
inline constexpr const char* PLAY_BUTTON = "Canvas/MainMenu/PlayButton";
inline constexpr const char* PAUSE_BUTTON = "Canvas/InGame/PauseButton";
inline constexpr const char* PAUSE_HOME_BUTTON = "Canvas/Pause/Panel/HomeButton";
inline constexpr const char* CLEARED_VIEW = "Canvas/StageClear/ClearedView";
inline constexpr const char* CLEAR_CONTINUE = "Canvas/StageClear/ClearedView/ContinueButton";
inline constexpr const char* CLEARED_NUMBER =
    "Canvas/StageClear/ClearedView/ClearedTexts/ClearedStageText";
inline constexpr const char* REVIVE_BUTTON = "Canvas/GameOver/ReviveOffer/ReviveButton";
inline constexpr const char* RETRY_BUTTON = "Canvas/GameOver/Continue/ContinueButton";
inline constexpr const char* GAMEOVER_HOME_BUTTON = "Canvas/GameOver/Continue/HomeButton";
}  // namespace paths

class ShippedGameTest : public GameSceneFixture {
public:
    static constexpr int SECOND = 60;  // frames

protected:
    // The game scene as a player first sees it: loaded, its pools filled, the lobby up.
    void Open(int screenWidth = 1080, int screenHeight = 1920) {
        Load(screenWidth, screenHeight);
        Frames(SECOND);
    }
    Frog& TheFrog() {
        Frog* frog = engine::FindObjectOfType<Frog>(true);
        EXPECT_NE(frog, nullptr);
        return *frog;
    }
    Moon& TheMoon() {
        Moon* moon = engine::FindObjectOfType<Moon>(true);
        EXPECT_NE(moon, nullptr);
        return *moon;
    }
    bool Active(const std::string& path) {
        engine::GameObject* object = Find(path);
        return object && object->ActiveInHierarchy();
    }
    bool ContinueUsable() {
        engine::GameObject* object = Find(paths::CLEAR_CONTINUE);
        const auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
        return button && object->ActiveInHierarchy() && button->IsInteractable();
    }
    float ClearedTextsAlpha() {
        float most = 0.0f;
        for (const engine::Ref<engine::Text>& text : TheMoon().texts)
            if (text.Get()) most = std::max(most, text.Get()->Alpha());
        return most;
    }

    // From the lobby's Play to an attempt the frog can be thrown in, the screen uncovered and
    // the egg popped up.
    void PlayFromTheLobby() {
        ASSERT_TRUE(Tap(paths::PLAY_BUTTON));
        ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::READY; }, 2 * SECOND));
        ASSERT_TRUE(RunUntil([&] { return !gm->fader.Get()->isPlaying; }, 2 * SECOND));
        Frames(SECOND / 2);
        ASSERT_TRUE(gm->IsFrogControllable()) << "the frog never became controllable in READY";
    }
    void ThrowIntoPlay() {
        Throw(400.0f);
        Frames(2);
        ASSERT_EQ(gm->_playerState, PlayerState::PLAYING);
    }
    // The frog flying up into a deadly piece at this share of the way to the goal (above a
    // quarter the game over offers a revival).
    void FlyIntoDeathAt(float share) {
        Frog& frog = TheFrog();
        const float y = gm->GoalLine()->Position().y * share;
        engine::GameObject* urchin = engine::GameObject::Create("Urchin");
        urchin->transform->SetPosition({0.0f, y + 2.0f, 0.0f});
        auto* box = urchin->AddComponent<engine::BoxCollider2D>();
        box->SetSize({3.0f, 1.0f});
        box->SetTrigger(true);
        urchin->AddComponent<Death>();
        frog.transform->SetPosition({0.0f, y, 0.0f});
        frog.gameObject->GetComponent<engine::RigidBody2D>()->SetVelocity({0.0f, 8.0f});
    }
    // The frog rising through the goal line, wherever it was before (it never crosses the moon
    // that waits at the start of the stage).
    void CrossTheGoal() {
        Frog& frog = TheFrog();
        frog.transform->SetPosition({0.0f, gm->GoalLine()->Position().y - 1.0f, 0.0f});
        frog.gameObject->GetComponent<engine::RigidBody2D>()->SetVelocity({0.0f, 15.0f});
        ASSERT_TRUE(
            RunUntil([&] { return gm->_playerState == PlayerState::STAGECLEAR; }, 2 * SECOND));
    }
};

}  // namespace gametest
