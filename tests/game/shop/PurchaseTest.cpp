// The purchase flows on the shipped game: the prices by skins owned, the chosen skin through the
// confirmation over the blurred screen, the random spin that only ever lands on a skin not
// owned, "MAX" with everything owned, and a screen that takes no input while a purchase
// animates.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Random.h"
#include "engine/render/ScreenBlur.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using shoptest::ShopTest;

TEST_F(ShopTest, PricesGrowWithEverySkinOwned) {
    struct Case {
        int owned;
        std::string random, chosen;
    };
    for (const Case& c : {Case{1, "100", "200"}, Case{2, "150", "300"}, Case{10, "550", "1100"},
                          Case{27, "1400", "2800"}, Case{28, "MAX", ""}}) {
        SCOPED_TRACE(c.owned);
        OpenWith(100000, c.owned);
        OpenSkins();
        EXPECT_EQ(TextAt(shoptest::RANDOM_PRICE), c.random);
        if (!c.chosen.empty()) {
            EXPECT_EQ(Snap().price * ScrollRectSnap::NORMAL_PRICE_MULTIPLIER, std::stoi(c.chosen));
            CentreOn(c.owned);  // the first skin not owned
            EXPECT_EQ(TextAt(shoptest::CHOSEN_PRICE), c.chosen);
            EXPECT_TRUE(Active(shoptest::CHOSEN_PRICE));
        }
    }
}

TEST_F(ShopTest, ExactlyTheChosenPriceBuysTheCentredSkinThroughTheConfirmation) {
    OpenWith(200, 1);
    OpenSkins();
    CentreOn(1);
    ASSERT_TRUE(ButtonAt(shoptest::BUY_BUTTON).IsInteractable());
    EXPECT_FALSE(Active("Canvas/Skin/MissingCoins"));
    ASSERT_TRUE(Tap(shoptest::BUY_BUTTON));
    Frames(1);
    // The confirmation stands over the interface's own blur, the doubled price on it.
    EXPECT_TRUE(Active(shoptest::CONFIRMATION));
    EXPECT_TRUE(gm->UIcamBlur.Get()->IsActiveAndEnabled());
    EXPECT_EQ(TextAt("OverlayCanvas/ScreenOverlay/PurchaseMessage/Price"), "200");
    EXPECT_EQ(gm->CurrCoin(), 200) << "the confirmation alone paid";

    ASSERT_TRUE(Tap(shoptest::YES_BUTTON));
    EXPECT_FALSE(Active(shoptest::CONFIRMATION));
    EXPECT_FALSE(gm->UIcamBlur.Get()->Enabled());
    FinishPurchase();
    EXPECT_EQ(gm->CurrCoin(), 0);
    EXPECT_TRUE(gm->IsInInventory(1));
    EXPECT_TRUE(Card(1).IsPurchased());
    EXPECT_FLOAT_EQ(Card(1).skelRd.Get()->color.r, 1.0f);
    EXPECT_FALSE(Card(1).lockAnim.Get()->gameObject->ActiveSelf());
    EXPECT_EQ(TextAt("Canvas/Skin/Progress/CountText"), "2/28");
    EXPECT_EQ(Saved().currSkinData.size(), 2u);
    // Bought, not worn: the same button now selects it.
    EXPECT_EQ(gm->SkinIdx(), 0);
    EXPECT_TRUE(Active("Canvas/Skin/BuyButton/Face/SelectLabel"));
    EXPECT_TRUE(ButtonAt(shoptest::BUY_BUTTON).IsInteractable());
}

TEST_F(ShopTest, ASkinBeyondThePurseSaysHowManyCoinsAreMissing) {
    OpenWith(199, 1);
    OpenSkins();
    CentreOn(1);
    EXPECT_FALSE(ButtonAt(shoptest::BUY_BUTTON).IsInteractable());
    EXPECT_TRUE(Active("Canvas/Skin/MissingCoins"));
    EXPECT_NE(TextAt("Canvas/Skin/MissingCoins").find('1'), std::string::npos);
    // A card not owned is drawn at 35 %.
    EXPECT_FLOAT_EQ(Card(1).skelRd.Get()->color.g, 0.35f);
    // Coins coming in (a rewarded advertisement) make it affordable at once.
    gm->GetCoin(1);
    Frames(2);
    EXPECT_TRUE(ButtonAt(shoptest::BUY_BUTTON).IsInteractable());
    EXPECT_FALSE(Active("Canvas/Skin/MissingCoins"));
}

TEST_F(ShopTest, ARandomPurchaseSpinsToASkinNotOwnedAndRaisesThePrices) {
    OpenWith(1000, 0, {0, 1, 2, 3});
    OpenSkins();
    EXPECT_EQ(TextAt(shoptest::RANDOM_PRICE), "250");
    ASSERT_TRUE(Tap(shoptest::RANDOM_BUTTON));
    ASSERT_TRUE(Snap().isRandomPurchasing);
    // Nothing takes input while it animates: not the back button, not the strip.
    const float at = Strip().AnchoredPosition().x;
    Frames(10);
    ASSERT_TRUE(Tap(shoptest::BACK_BUTTON));
    Frames(1, {engine::InputEvent::KeyDown(engine::Key::Escape)});
    Frames(1, {engine::InputEvent::KeyUp(engine::Key::Escape)});
    EXPECT_EQ(gm->CurrUIState(), UIState::SKIN);
    EXPECT_NE(Strip().AnchoredPosition().x, at) << "the spin did not move the strip";
    FinishPurchase();
    ASSERT_EQ(gm->CurrSkinData().size(), 5u);
    const int bought = gm->CurrSkinData().back()->skinIdx;
    EXPECT_GE(bought, 4) << "the spin landed on an owned skin";
    EXPECT_EQ(Snap().minButtonNum, bought);
    EXPECT_EQ(gm->CurrCoin(), 750);
    EXPECT_EQ(TextAt(shoptest::RANDOM_PRICE), "300");
    EXPECT_EQ(Snap().price * 2, 600);
    EXPECT_FALSE(Card(bought).lockAnim.Get()->gameObject->ActiveSelf());
    // The screen takes input again.
    ASSERT_TRUE(Tap(shoptest::BACK_BUTTON));
    EXPECT_EQ(gm->CurrUIState(), UIState::MAINMENU);
}

TEST_F(ShopTest, TheRandomPickCoversEverySkinNotOwnedAndNoOther) {
    OpenWith(0, 0, {0, 4, 9, 22, 27});
    OpenSkins();
    std::vector<int> candidates;
    ASSERT_TRUE(Snap().IsPurchaseAvailable(candidates));
    ASSERT_EQ(candidates.size(), 23u);
    engine::Random::Seed(11);
    std::set<int> picked;
    for (int draw = 0; draw < 2000; ++draw) {
        const int skin = ScrollRectSnap::PickRandomSkin(candidates);
        ASSERT_FALSE(gm->IsInInventory(skin)) << "picked the owned skin " << skin;
        picked.insert(skin);
    }
    EXPECT_EQ(picked.size(), candidates.size());
}

TEST_F(ShopTest, WithEverySkinOwnedTheRandomButtonSaysMaxAndBuysNothing) {
    OpenWith(5000, 28);
    OpenSkins();
    EXPECT_EQ(TextAt(shoptest::RANDOM_PRICE), "MAX");
    Snap().RandomPurchase();
    FinishPurchase();
    EXPECT_EQ(gm->CurrCoin(), 5000);
    EXPECT_EQ(TextAt(shoptest::RANDOM_PRICE), "MAX");
    EXPECT_FALSE(ButtonAt(shoptest::RANDOM_BUTTON).Interactable());
    EXPECT_TRUE(Active("EventSystem"));
    EXPECT_FALSE(Active("Canvas/Skin/BlockingPanel"));
}

TEST_F(ShopTest, ALockThatNeverOpensReleasesTheScreenAfterThreeSeconds) {
    OpenWith(1000, 1);
    OpenSkins();
    CentreOn(1);
    // A broken lock: its animator gone, it can never report the end of its clip.
    Card(1).lockAnim.Get()->SetEnabled(false);
    ASSERT_TRUE(Tap(shoptest::BUY_BUTTON));
    ASSERT_TRUE(Tap(shoptest::YES_BUTTON));
    ASSERT_TRUE(Snap().isRandomPurchasing);
    Frames(2 * SECOND);
    EXPECT_TRUE(Snap().isRandomPurchasing) << "released before the wait was up";
    ASSERT_TRUE(RunUntil([&] { return !Snap().isRandomPurchasing; }, 2 * SECOND));
    EXPECT_TRUE(gm->IsInInventory(1));
    EXPECT_TRUE(Active("EventSystem"));
}

}  // namespace
