// Buttons look like what they do: one that takes no touch shows its disabled tint, on its
// visible face, wherever a player sees it: Retry in the second and a half before it takes a
// tap, Continue while the cleared texts fade in. And a switch that would do nothing (vibration
// without a vibration device) is not shown at all.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/VibrationSwitch.h"
#include "tests/game/support/ShippedGame.h"

namespace {

using namespace gametest::paths;

class HonestButtonsTest : public gametest::ShippedGameTest {
protected:
    // Every button shown now: its face shows, tinted as disabled exactly when a tap would do
    // nothing. Returns how many it looked at that take no touch.
    int ExpectEveryButtonHonest(const std::string& when) {
        std::vector<engine::Button*> buttons;
        Scene().Runtime().FindObjectsOfType(buttons);
        int untappable = 0;
        for (engine::Button* button : buttons) {
            if (!button->gameObject->ActiveInHierarchy()) continue;
            const std::string path = button->gameObject->Path();
            const engine::Graphic* face = button->TargetGraphic();
            EXPECT_NE(face, nullptr) << when << ": " << path;
            if (!face) continue;
            EXPECT_GT(face->Color().a, 0.0f) << when << ": " << path << " tints a clear image";
            if (!button->IsInteractable()) ++untappable;
            EXPECT_EQ(face->Tint() == button->DisabledColor(), !button->IsInteractable())
                << when << ": " << path
                << (button->IsInteractable() ? " takes a touch" : " takes no touch");
        }
        return untappable;
    }
    // The mean brightness of an interface element in the latest frame.
    float Brightness(const std::string& path) {
        const std::vector<std::uint8_t> rgba = Scene().Pixels();
        const auto* rect = Find(path)->GetComponent<engine::RectTransform>();
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        const int w = 540, h = 960;
        double sum = 0.0;
        int n = 0;
        for (int y = h - static_cast<int>(corners[2].y); y < h - static_cast<int>(corners[0].y);
             ++y)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
                const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
                sum += 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
                ++n;
            }
        return n ? static_cast<float>(sum / n / 255.0) : 0.0f;
    }
};

TEST_F(HonestButtonsTest, RetryLooksOffUntilItTakesATap) {
    Open(540, 960);
    ExpectEveryButtonHonest("in the lobby");
    PlayFromTheLobby();
    ExpectEveryButtonHonest("ready to throw");
    ThrowIntoPlay();
    FlyIntoDeathAt(0.4f);
    ASSERT_TRUE(RunUntil([&] { return Active(RETRY_BUTTON); }, 4 * SECOND));
    Frames(2);
    const engine::Button* retry = gm->continueButton.Get();
    ASSERT_FALSE(retry->IsInteractable()) << "Retry waits for its message with the offer up";
    EXPECT_GE(ExpectEveryButtonHonest("the game-over screen just up"), 1) << "Retry";
    const float waiting = Brightness(RETRY_BUTTON);
    ASSERT_TRUE(RunUntil([&] { return retry->IsInteractable(); }, 3 * SECOND));
    Frames(1);
    ExpectEveryButtonHonest("Retry usable");
    const float usable = Brightness(RETRY_BUTTON);
    EXPECT_LT(waiting, usable * 0.7f) << "Retry waiting, " << waiting << ", looks as bright as "
                                      << "Retry usable, " << usable;
}

TEST_F(HonestButtonsTest, ContinueLooksOffWhileTheClearedTextsFadeIn) {
    Open(540, 960);
    PlayFromTheLobby();
    ThrowIntoPlay();
    CrossTheGoal();
    ASSERT_TRUE(RunUntil([&] { return Active(CLEARED_VIEW); }, 20 * SECOND));
    Frames(2);
    ASSERT_FALSE(ContinueUsable());
    EXPECT_GE(ExpectEveryButtonHonest("the cleared texts fading in"), 1);
    ASSERT_TRUE(RunUntil([&] { return ContinueUsable(); }, 5 * SECOND));
    ExpectEveryButtonHonest("Continue usable");
}

// A switch that would do nothing is not offered: without a vibration device (as on this desktop
// and in every headless run) the options show no vibration switch, and no gap where it was.
TEST_F(HonestButtonsTest, NoVibrationSwitchWithoutAVibrationDevice) {
    Open(540, 960);
    ASSERT_FALSE(VibrationSwitch::DeviceCanVibrate()) << "this machine has a rumble device";
    const glm::vec2 row = Find("Canvas/Option/VibrationButton")
                              ->GetComponent<engine::RectTransform>()
                              ->AnchoredPosition();
    ASSERT_TRUE(Tap("Canvas/MainMenu/OptionButton"));
    Frames(SECOND / 2);
    EXPECT_TRUE(Active("Canvas/Option/SoundButton/On"));
    EXPECT_FALSE(Active("Canvas/Option/VibrationButton"));
    EXPECT_FALSE(Active("Canvas/Option/VibrationButton/On"));
    EXPECT_FALSE(Active("Canvas/Option/VibrationButton/Off"));
    EXPECT_EQ(Find("Canvas/Option/LanguageButton")
                  ->GetComponent<engine::RectTransform>()
                  ->AnchoredPosition(),
              row)
        << "the language button moves up into the switch's row";
}

}  // namespace
