// The aiming pointer on the shipped game, as a player sees it: it shows only while aiming (not
// on the egg in the lobby or while the frog waits, not after a retry or a return home), and out
// of the egg it tells a throw from a drag too short to throw: dimmed and without its arrowhead,
// and a release that throws nothing gives a small fizzle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/game/support/ShippedGame.h"

namespace {

using namespace gametest::paths;

// 1080 x 1920 shows 100 pixels a world unit: the egg needs a drag of 141 pixels to hatch.
constexpr float SHORT_DRAG = 60.0f;
constexpr float LONG_DRAG = 300.0f;
constexpr float AIM_X = 540.0f, AIM_Y = 1200.0f;

class AimingPointerTest : public gametest::ShippedGameTest {
protected:
    void SetUp() override { Open(); }

    // Any part of the pointer drawn with a size.
    bool PointerDrawn() {
        std::vector<engine::SpriteRenderer*> parts;
        Find("Frog/Pointer")->GetComponentsInChildren(parts, true);
        for (engine::SpriteRenderer* part : parts) {
            if (!part->IsActiveAndEnabled()) continue;
            const engine::Bounds b = part->GetBounds();
            if (!b.IsEmpty() && b.max.x - b.min.x > 0.02f && b.max.y - b.min.y > 0.02f) return true;
        }
        return false;
    }
    bool HeadShown() { return Active("Frog/Pointer/Head"); }
    float ShaftOpacity() {
        return Find("Frog/Pointer/Shaft")->GetComponent<engine::SpriteRenderer>()->color.a;
    }
    void Aim(float pixelsDown) { Drag(AIM_X, AIM_Y + pixelsDown); }
    int FizzlesShown() {
        std::vector<engine::ParticleSystem*> systems;
        Scene().Runtime().FindObjectsOfType(systems);
        int shown = 0;
        for (engine::ParticleSystem* s : systems)
            if (s->gameObject->name.rfind("Effect_TooWeak", 0) == 0 && s->IsAlive()) ++shown;
        return shown;
    }
};

TEST_F(AimingPointerTest, ShowsOnlyWhileAiming) {
    EXPECT_FALSE(PointerDrawn()) << "in the lobby, on the egg";
    PlayFromTheLobby();
    EXPECT_FALSE(PointerDrawn()) << "waiting for the first throw";
    Press(AIM_X, AIM_Y);
    Frames(3);
    EXPECT_FALSE(PointerDrawn()) << "pressed, not yet dragged: it points nowhere";
    Aim(LONG_DRAG);
    EXPECT_TRUE(PointerDrawn());
    EXPECT_TRUE(HeadShown());
    Release();
    Frames(2);
    ASSERT_EQ(gm->_playerState, PlayerState::PLAYING);
    EXPECT_FALSE(PointerDrawn()) << "thrown";

    FlyIntoDeathAt(0.1f);
    ASSERT_TRUE(RunUntil([&] { return gm->continueButton.Get()->IsInteractable(); }, 5 * SECOND));
    Tap(RETRY_BUTTON);
    ASSERT_TRUE(RunUntil([&] { return gm->IsFrogControllable(); }, 3 * SECOND));
    EXPECT_FALSE(PointerDrawn()) << "ready again after a retry";
    Tap(PAUSE_BUTTON);
    Frames(SECOND / 2);
    Tap(PAUSE_HOME_BUTTON);
    ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::DEFAULT; }, 3 * SECOND));
    Frames(SECOND);
    EXPECT_FALSE(PointerDrawn()) << "back in the lobby";
}

TEST_F(AimingPointerTest, ADragTooShortToThrowSaysSoBeforeAndAfterTheRelease) {
    PlayFromTheLobby();
    Press(AIM_X, AIM_Y);
    Aim(LONG_DRAG);
    const float full = ShaftOpacity();
    struct Step {
        const char* what;
        float drag;  // pixels down from the press; negative aims down
        bool throws;
    };
    const Step steps[] = {{"too short", SHORT_DRAG, false},
                          {"long enough", LONG_DRAG, true},
                          {"aimed down", -LONG_DRAG, false},
                          {"too short again", SHORT_DRAG, false}};
    for (const Step& step : steps) {
        Aim(step.drag);
        EXPECT_TRUE(PointerDrawn()) << step.what;
        EXPECT_EQ(HeadShown(), step.throws) << step.what;
        if (step.throws)
            EXPECT_EQ(ShaftOpacity(), full) << step.what;
        else
            EXPECT_LT(ShaftOpacity(), full * 0.5f) << step.what << ": not dimmed";
    }
    EXPECT_EQ(FizzlesShown(), 0);
    Release();
    Frames(2);
    EXPECT_EQ(gm->_playerState, PlayerState::READY) << "nothing was thrown";
    EXPECT_EQ(FizzlesShown(), 1) << "the release that threw nothing gives no cue";

    // In the air every drag throws: the pointer shows every one in full.
    ThrowIntoPlay();
    Press(AIM_X, AIM_Y);
    Aim(SHORT_DRAG);
    EXPECT_TRUE(HeadShown());
    EXPECT_EQ(ShaftOpacity(), full);
}

}  // namespace
