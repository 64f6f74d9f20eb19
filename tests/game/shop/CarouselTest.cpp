// The skin carousel on the shipped game: the worn skin opens centred, cards grow near the
// middle, the nearest card with ties to the higher one, the fling that snaps only once slow, the
// touches that scroll and those that do not, and the arrow keys.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/SettingsKeys.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using shoptest::ShopTest;

TEST_F(ShopTest, TheWornSkinOpensCentredLargeWithItsMark) {
    // The choice has to be stored before the game opens, so that the shop finds skin 7 already
    // worn.
    engine::SettingsStore::Main().SetInt(SettingsKeys::USER_SKIN_SELECTED, 7);
    OpenWith(0, 0, {0, 7});
    ASSERT_TRUE(Tap(shoptest::SKIN_BUTTON));
    Frames(1);
    ScrollRectSnap& snap = Snap();
    // A single frame after opening, card 7 is already nearest and at full size: the strip starts
    // there and does not glide over from card 0.
    EXPECT_EQ(snap.minButtonNum, 7);
    EXPECT_FLOAT_EQ(snap.buttons[7].Get()->transform->LocalScale().x, 1.5f);
    ASSERT_TRUE(RunUntil([&] { return snap.isButtonCentered; }, SECOND));
    EXPECT_TRUE(Active("Canvas/Skin/SelectedImg"));
    // The worn skin carries its mark in place of the buy button, as there is nothing left to buy
    // or select.
    EXPECT_FALSE(Active(shoptest::BUY_BUTTON));
    EXPECT_EQ(TextAt("Canvas/Skin/SkinName"), "Moss");
    EXPECT_EQ(Card(7).SortingOrder(), 1);
}

TEST_F(ShopTest, CardsGrowNearTheMiddleAndFarOnesGoToSleep) {
    Open();
    OpenSkins();
    struct Case {
        float away;  // card 0's distance from the middle, canvas units
        float scale;
        bool active;
    };
    // The scale falls evenly from 1.5 in the middle to 1.0 at 250 units: at 125 it is 1.5 - 0.5 *
    // 125 / 250 = 1.25. Beyond that it is held at 1.0, as 251 would otherwise give 0.998.
    for (const Case& c : {Case{125.0f, 1.25f, true}, Case{250.0f, 1.0f, true},
                          Case{251.0f, 1.0f, true}, Case{1001.0f, 1.0f, false}}) {
        SCOPED_TRACE(c.away);
        Strip().SetAnchoredPosition({c.away, 0.0f});
        // One frame only: it applies the new distance, while more would let the snapping draw the
        // strip back to a card.
        Frames(1);
        engine::RectTransform& card = *Snap().buttons[0].Get();
        EXPECT_EQ(card.gameObject->ActiveSelf(), c.active);
        if (c.active) {
            EXPECT_FLOAT_EQ(card.transform->LocalScale().x, c.scale);
        }
        if (c.away > 250.0f) {
            EXPECT_EQ(Card(0).SortingOrder(), 0);
        }
    }
}

TEST_F(ShopTest, TwoCardsEquallyFarCountTheHigherOneAsNearest) {
    Open();
    OpenSkins();
    // Card n is centred with the strip at -n * buttonDistance, so 4.5 lies midway between cards 4
    // and 5. A search from card 0 upwards that took only strictly smaller distances would answer
    // 4.
    Strip().SetAnchoredPosition({-Snap().buttonDistance * 4.5f, 0.0f});
    Frames(1);
    EXPECT_EQ(Snap().minButtonNum, 5);
}

TEST_F(ShopTest, AFlingGlidesOnItsOwnSpeedAndSnapsOnlyOnceSlow) {
    Open();
    OpenSkins();
    // A quick swipe on the bare background, to the left.
    Press(900, 1000);
    // Four steps of 150 carry the pointer from 900 to 300, enough speed to pass the snapping
    // threshold on release.
    for (int i = 1; i <= 4; ++i)
        Drag(900.0f - 150.0f * i, 1000);
    Release();
    const engine::ScrollRect& view = *Snap().rectFaster.Get();
    // The threshold is a squared speed, so the velocity is squared too, and its sign, negative for
    // a swipe to the left, does not matter.
    ASSERT_GT(view.Velocity().x * view.Velocity().x, ScrollRectSnap::LERP_TRIGGER_VELOCITY_SQR);
    float last = Strip().AnchoredPosition().x;
    int fast = 0;
    while (view.Velocity().x * view.Velocity().x >= ScrollRectSnap::LERP_TRIGGER_VELOCITY_SQR) {
        // The limit makes a fling that never slows fail the test instead of hanging it.
        ASSERT_LT(++fast, 5 * SECOND);
        Frames(1);
        const float now = Strip().AnchoredPosition().x;
        EXPECT_LT(now, last) << "the strip stopped or turned while the fling was fast";
        EXPECT_FALSE(Snap().isButtonCentered);
        last = now;
    }
    // Without this a swipe that was slow at once would skip the loop and its checks unnoticed.
    EXPECT_GT(fast, 3);
    ASSERT_TRUE(RunUntil([&] { return Snap().isButtonCentered; }, 3 * SECOND));
    const int card = Snap().minButtonNum;
    EXPECT_GT(card, 1);
    // Centred means resting on the card's own position, not merely close to it.
    EXPECT_FLOAT_EQ(Strip().AnchoredPosition().x,
                    -Snap().buttonDistance * static_cast<float>(card));
}

TEST_F(ShopTest, ATouchOnAButtonDoesNotScrollAndOneOnTheBackgroundDoes) {
    OpenWith(0, 1);  // the random button takes the press but buys nothing
    OpenSkins();
    // Across the strip from the random button: nothing moves, nothing is pressed into a drag.
    const float start = Strip().AnchoredPosition().x;
    Press(290, 1590);
    for (int i = 1; i <= 6; ++i)
        Drag(290.0f - 30.0f * i, 1590);
    Release();
    // A second's wait gives a late fling or snap the time to show itself.
    Frames(SECOND);
    EXPECT_FLOAT_EQ(Strip().AnchoredPosition().x, start);
    EXPECT_EQ(Snap().minButtonNum, 0);

    // The counterpart: a like drag begun on the background does move the strip, so the stillness
    // above comes from where the touch began.
    Press(700, 1000);
    for (int i = 1; i <= 6; ++i)
        Drag(700.0f - 60.0f * i, 1000);
    Release();
    ASSERT_TRUE(RunUntil([&] { return Snap().isButtonCentered; }, 3 * SECOND));
    EXPECT_GT(Snap().minButtonNum, 0);
}

TEST_F(ShopTest, TwoFingersDownChangeNoDragState) {
    Open();
    OpenSkins();
    // The finger count comes before the press in the same frame, so two fingers are already known
    // when the press is handled.
    Frames(1, {engine::InputEvent::Fingers(2), engine::InputEvent::PointerDown(700, 1000)});
    EXPECT_FALSE(Snap().dragging);
    EXPECT_TRUE(Snap().isButtonCentered);
}

TEST_F(ShopTest, TheArrowKeysAndTheWheelMoveOneCardAtATime) {
    Open();
    OpenSkins();
    Frames(1, {engine::InputEvent::KeyDown(engine::Key::Right)});
    Frames(1, {engine::InputEvent::KeyUp(engine::Key::Right)});
    // This wait is worth something only because the key press clears isButtonCentered; if the flag
    // stayed set, it would end before the strip had moved.
    ASSERT_TRUE(RunUntil([&] { return Snap().isButtonCentered; }, 2 * SECOND));
    EXPECT_EQ(Snap().minButtonNum, 1);
    Frames(1, {engine::InputEvent::KeyDown(engine::Key::Left)});
    Frames(1, {engine::InputEvent::KeyUp(engine::Key::Left)});
    // This second press comes while the strip is still on its way from card 1 to card 0. It must
    // stop at card 0 and not ask for a card -1.
    Frames(1, {engine::InputEvent::KeyDown(engine::Key::Left)});
    ASSERT_TRUE(RunUntil([&] { return Snap().isButtonCentered; }, 2 * SECOND));
    EXPECT_EQ(Snap().minButtonNum, 0) << "the first card is as far as the keys go";
    // The wheel turned towards the player goes on to the next card, away from them back.
    Frames(1, {engine::InputEvent::Wheel(-1.0f)});
    ASSERT_TRUE(RunUntil([&] { return Snap().isButtonCentered; }, 2 * SECOND));
    EXPECT_EQ(Snap().minButtonNum, 1);
    Frames(1, {engine::InputEvent::Wheel(1.0f)});
    ASSERT_TRUE(RunUntil([&] { return Snap().isButtonCentered; }, 2 * SECOND));
    EXPECT_EQ(Snap().minButtonNum, 0);
}

TEST_F(ShopTest, AnOwnedSkinIsSelectedStoredAndMarked) {
    OpenWith(0, 3);
    OpenSkins();
    CentreOn(2);
    EXPECT_TRUE(Active("Canvas/Skin/BuyButton/Face/SelectLabel"));
    // An owned card's button offers "Select" where an unowned one would show its price.
    EXPECT_FALSE(Active(shoptest::CHOSEN_PRICE));
    EXPECT_EQ(TextAt("Canvas/Skin/BuyButton/Face/SelectLabel"), "Select");
    ASSERT_TRUE(Tap(shoptest::BUY_BUTTON));
    EXPECT_EQ(gm->SkinIdx(), 2);
    // The fallback of -1 is no skin's number, so a choice that was never stored fails here.
    EXPECT_EQ(engine::SettingsStore::Main().GetInt(SettingsKeys::USER_SKIN_SELECTED, -1), 2);
    EXPECT_TRUE(Active("Canvas/Skin/SelectedImg"));
    EXPECT_FALSE(Active(shoptest::BUY_BUTTON));
    // The choice has to reach three places: the running game, the settings, and whoever listens
    // for changes.
    EXPECT_NE(std::find(changes.begin(), changes.end(), "skin 2"), changes.end());
}

}  // namespace
