// The purse and the wardrobe on the shipped game: the first run's counters, coins picked up
// against coins rewarded, paying for a skin, and the worn skin restored at start.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/SettingsKeys.h"
#include "tests/game/shop/ShopFixture.h"

namespace {

using shoptest::ShopTest;

// Drives the running game's manager and compares up to three views of the same state: what it
// reports, what the texts show and what the save file holds when read back. A test starts the game
// through Open or OpenWith, so a scripted advertisement or a settings store has to be in place
// before that call. Logged matches whole lines, so "coins 1" is not found in "coins 10".
bool Logged(const std::vector<std::string>& changes, const std::string& line) {
    return std::find(changes.begin(), changes.end(), line) != changes.end();
}

TEST_F(ShopTest, AFirstRunShowsOneOfTwentyEightInEveryCounterAndNoCoins) {
    Open();
    ASSERT_FALSE(gm->skinCountText.empty());
    for (const engine::Ref<engine::Text>& text : gm->skinCountText)
        EXPECT_EQ(text.Get()->GetText(), "1/28") << text.Get()->gameObject->Path();
    EXPECT_EQ(gm->coinText.Get()->GetText(), "0");
    EXPECT_EQ(gm->SkinIdx(), 0);
    for (const char* line : {"coins 0", "skins 1", "skin 0"})
        EXPECT_TRUE(Logged(changes, line)) << line;
}

TEST_F(ShopTest, APickedUpCoinWaitsForTheNextSaveAndARewardedOneIsSavedAtOnce) {
    Open();
    gm->GetCoin();
    EXPECT_EQ(gm->CurrCoin(), 1);
    EXPECT_FALSE(SaveExists()) << "a picked-up coin wrote the save";

    gm->WatchAdAndGetCoin();
    // The reward is 60 coins on top of the one picked up, and it arrives some frames after the
    // call, hence the polling.
    ASSERT_TRUE(RunUntil([&] { return gm->CurrCoin() == 61; }, 20 * SECOND));
    // A second reward would show in this extra second as 121.
    Frames(SECOND);
    EXPECT_EQ(gm->CurrCoin(), 61) << "the reward came more than once";
    ASSERT_TRUE(SaveExists());
    // 61 rather than 60 shows that the picked-up coin went to disk with the reward.
    EXPECT_EQ(Saved().currCoin, 61);
}

TEST_F(ShopTest, ASkippedAdvertisementForCoinsGrantsNothing) {
    adsOutcome = "ready-skip";
    Open();
    gm->WatchAdAndGetCoin();
    Frames(10 * SECOND);
    EXPECT_EQ(gm->CurrCoin(), 0);
    EXPECT_FALSE(SaveExists());
}

TEST_F(ShopTest, GetNewSkinPaysAddsCountsAndSaves) {
    OpenWith(450, 1);
    std::shared_ptr<const SkinData> skin = SkinCatalog::Get("FrogSkin_9");
    ASSERT_NE(skin, nullptr);
    gm->GetNewSkin(skin, 300);
    EXPECT_EQ(gm->CurrCoin(), 150);
    ASSERT_EQ(gm->CurrSkinData().size(), 2u);
    // Comparing shared pointers compares addresses, so an equal copy would fail here.
    EXPECT_EQ(gm->CurrSkinData().back(), skin) << "the inventory holds a copy, not the skin given";
    EXPECT_TRUE(gm->IsInInventory(9));
    EXPECT_FALSE(gm->IsInInventory(8));
    for (const engine::Ref<engine::Text>& text : gm->skinCountText)
        EXPECT_EQ(text.Get()->GetText(), "2/28");
    const LoadedPlayerData saved = Saved();
    EXPECT_EQ(saved.currCoin, 150);
    ASSERT_EQ(saved.currSkinData.size(), 2u);
    EXPECT_EQ(saved.currSkinData[1]->skinIdx, 9);
}

TEST_F(ShopTest, TheStoredSkinIsWornOnlyWhenItIsOwned) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        // Empty means the key is not written at all, which differs from a stored 0.
        std::optional<int> stored;
        int worn;
    };
    const Case cases[] = {
        {"stored and owned", {0, 5}, 5, 5},
        {"stored, not owned (a lost save)", {0, 3}, 5, 0},
        {"nothing stored", {0, 5}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case keeps the key written by one case out of the next; "nothing
        // stored" depends on it.
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        if (c.stored)
            engine::SettingsStore::Main().SetInt(SettingsKeys::USER_SKIN_SELECTED, *c.stored);
        // The list of skins is not empty, so the count of 0 is ignored.
        OpenWith(0, 0, c.owned);
        EXPECT_EQ(gm->SkinIdx(), c.worn);
        PlayFromTheLobby();
        char skin[16];
        std::snprintf(skin, sizeof skin, "frog_%02d", c.worn);
        EXPECT_EQ(TheFrog().skm.Get()->SkinName(), skin);
        // Restoring writes nothing back.
        EXPECT_EQ(engine::SettingsStore::Main().HasKey(SettingsKeys::USER_SKIN_SELECTED),
                  c.stored.has_value());
    }
}

}  // namespace
