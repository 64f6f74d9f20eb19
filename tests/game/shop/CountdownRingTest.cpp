// The countdown rings on the shipped game: the revive offer's ring empties about three real
// seconds after the offer shows whatever the time scale, then the offer dims; shown again it
// starts full. A ring that fills in game time stands still while the game is paused.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/CiclularProgress.h"
#include "game/core/ProgressRadial.h"
#include "tests/game/support/ShippedGame.h"

namespace {

using gametest::ShippedGameTest;

constexpr const char* OFFER = "Canvas/GameOver/ReviveOffer";
constexpr const char* RING = "Canvas/GameOver/ReviveOffer/CountdownRing/Fill";

class CountdownRingTest : public ShippedGameTest {
protected:
    // Dies past a quarter of the stage and waits for the revive offer.
    void DieWithAnOffer() {
        PlayFromTheLobby();
        ThrowIntoPlay();
        gm->stageProgress = 0.5f;
        gm->SetState(PlayerState::GAMEOVER);
        ASSERT_TRUE(RunUntil([&] { return Active(OFFER); }, 3 * SECOND));
    }
    engine::Image& Ring() { return *Find(RING)->GetComponent<engine::Image>(); }
    // Frames until the ring is empty.
    int FramesToEmpty() {
        int frames = 0;
        while (Ring().FillAmount() > 0.0f && frames < 10 * SECOND) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(CountdownRingTest, TheReviveRingEmptiesInThreeRealSecondsAtAnyTimeScale) {
    for (float scale : {1.0f, 0.05f}) {
        SCOPED_TRACE(scale);
        Open();
        DieWithAnOffer();
        EXPECT_FLOAT_EQ(Ring().FillAmount(), 1.0f - engine::Time::unscaledDeltaTime / 3.0f);
        engine::Time::timeScale = scale;
        const int frames = FramesToEmpty();
        EXPECT_NEAR(frames, 3 * SECOND, 2);
        // Empty: the offer dims (in game time, so let it run at normal speed).
        engine::Time::timeScale = 1.0f;
        Frames(SECOND);
        EXPECT_FLOAT_EQ(gm->gameoverImg[0].Get()->Alpha(), 0.7f);
    }
}

TEST_F(CountdownRingTest, ShowingTheOfferAgainStartsAFreshCountdown) {
    Open();
    DieWithAnOffer();
    Frames(2 * SECOND);
    ASSERT_LT(Ring().FillAmount(), 0.5f);
    Find(OFFER)->SetActive(false);
    Find(OFFER)->SetActive(true);
    // Full again: it has counted down one frame since it was shown.
    EXPECT_NEAR(Ring().FillAmount(), 1.0f, 0.01f);
    EXPECT_NEAR(FramesToEmpty(), 3 * SECOND, 2);
}

TEST_F(CountdownRingTest, AGameTimeRingStandsStillWhileThePauseHoldsTime) {
    Open();
    engine::GameObject* ring = engine::GameObject::Create("Ring");
    ring->SetActive(false);
    ring->AddComponent<engine::SpriteRenderer>();
    ring->AddComponent<CiclularProgress>()->timeToComplete = 2;
    ring->SetActive(true);
    auto progress = [&] {
        return ring->GetComponent<engine::SpriteRenderer>()->GetMaterial().GetFloat(
            engine::Material::PROGRESS);
    };
    Frames(SECOND);
    EXPECT_NEAR(progress(), 0.5f, 0.02f);
    engine::Time::timeScale = 0.0f;
    const float held = progress();
    Frames(SECOND);
    EXPECT_FLOAT_EQ(progress(), held);
    engine::Time::timeScale = 1.0f;
    Frames(2 * SECOND);
    EXPECT_GE(progress(), 1.0f);
    EXPECT_LT(progress(), 1.05f);
}

}  // namespace
