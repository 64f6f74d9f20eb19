#pragma once
// The shipped game with a save of our choosing, opened on the Skins screen: the carousel, its
// cards and buttons as a player finds them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataStore.h"
#include "game/shop/ScrollRectSnap.h"
#include "game/shop/SkinCatalog.h"
#include "game/shop/SkinInfo.h"
#include "tests/game/support/ShippedGame.h"

namespace shoptest {

inline constexpr const char* SKIN_BUTTON = "Canvas/MainMenu/SkinButton";
inline constexpr const char* BUY_BUTTON = "Canvas/Skin/BuyButton";
inline constexpr const char* RANDOM_BUTTON = "Canvas/Skin/RandomButton";
inline constexpr const char* BACK_BUTTON = "Canvas/Skin/BackButton";
inline constexpr const char* YES_BUTTON = "OverlayCanvas/ScreenOverlay/PurchaseMessage/YesButton";
inline constexpr const char* CONFIRMATION = "OverlayCanvas/ScreenOverlay/PurchaseMessage";
inline constexpr const char* RANDOM_PRICE = "Canvas/Skin/RandomButton/Face/RandomPrice";
inline constexpr const char* CHOSEN_PRICE = "Canvas/Skin/BuyButton/Face/PriceLabel";

class ShopTest : public gametest::ShippedGameTest {
protected:
    // Starts the game on a save holding `coins` and the skins 0..owned-1 (or `skins`).
    void OpenWith(int coins, int owned, std::vector<int> skins = {}) {
        if (skins.empty())
            for (int i = 0; i < owned; ++i)
                skins.push_back(i);
        SkinDataList list;
        for (int i : skins)
            list.push_back(std::make_shared<const SkinData>(
                SkinData{i, "FrogSkin_" + std::to_string(i), i >= 22}));
        ASSERT_TRUE(
            ::SavePlayerData(SavePath(engine::DataFolder()), CreateSavingObject(coins, 1, list)));
        Open();
    }
    // The Skins screen opened from the main menu, settled on the worn skin's card.
    void OpenSkins() {
        ASSERT_TRUE(Tap(SKIN_BUTTON));
        ASSERT_TRUE(RunUntil([&] { return Snap().isButtonCentered; }, SECOND));
    }
    ScrollRectSnap& Snap() {
        ScrollRectSnap* snap = engine::FindObjectOfType<ScrollRectSnap>(true);
        EXPECT_NE(snap, nullptr);
        return *snap;
    }
    SkinInfo& Card(int k) { return *Snap().skinInfos[static_cast<std::size_t>(k)].Get(); }
    engine::RectTransform& Strip() { return *Snap().panel.Get(); }
    // Puts card k in the middle and waits until the carousel has centred it.
    void CentreOn(int k) {
        Snap().isButtonCentered = false;  // as a touch would leave it
        Strip().SetAnchoredPosition({-static_cast<float>(Snap().buttonDistance) * k, 0.0f});
        ASSERT_TRUE(
            RunUntil([&] { return Snap().isButtonCentered && Snap().minButtonNum == k; }, SECOND));
    }
    engine::Button& ButtonAt(const std::string& path) {
        engine::GameObject* object = Find(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<engine::Button>();
    }
    std::string TextAt(const std::string& path) {
        engine::GameObject* object = Find(path);
        const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
        return text ? text->GetText() : "(no text at " + path + ")";
    }
    // The save file as the next start would read it.
    LoadedPlayerData Saved() {
        return ::LoadPlayerData(SavePath(engine::DataFolder()), [] { return nullptr; });
    }
    bool SaveExists() { return std::filesystem::exists(SavePath(engine::DataFolder())); }
    // Until no purchase animates any more (a purchase takes a few seconds).
    void FinishPurchase() {
        ASSERT_TRUE(RunUntil([&] { return !Snap().isRandomPurchasing; }, 8 * SECOND));
        Frames(2);
    }
};

}  // namespace shoptest
