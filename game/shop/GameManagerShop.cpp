// The controller's purse and wardrobe: the rewarded coins, the owned-skin test, buying and
// wearing a skin, and the owned-skin counters.

#include <string>

#include "engine/app/StateLog.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerData.h"
#include "game/player/Frog.h"
#include "game/services/ExternalFunctions.h"

void GameManager::ShopFields(engine::FieldVisitor& f) {
    f.Field("skinCountText", skinCountText);
}

void GameManager::WatchAdAndGetCoin() {
    PlaySound(static_cast<SoundType>(engine::Random::Range(
        static_cast<int>(SoundType::BUTTON_0), static_cast<int>(SoundType::BUTTON_1) + 1)));
    Velkra::ExternalFunctions* services = Velkra::ExternalFunctions::Instance();
    if (!services) {
        engine::LogInfo("GameManager: no services in the scene; no advertisement for coins");
        return;
    }
    // The video's result comes back through a callback, by which time this controller may be gone:
    // the callback holds a Ref and asks it again instead of keeping a bare `this`.
    const engine::Ref<GameManager> self = this;
    services->ShowVideo([self](Velkra::RewardAdResult result) {
        GameManager* manager = self.Get();
        // Skipped or cancelled: nothing is granted.
        if (manager && result == Velkra::RewardAdResult::Complete)
            manager->GetCoin(WATCH_AD_REWARD_COIN);
    });
}

bool GameManager::IsInInventory(const SkinData& skinData) const {
    return IsInInventory(skinData.skinIdx);
}

// Compares skinIdx values, not pointers, so two SkinData objects with the same index count as one
// skin. Null entries are passed over.
bool GameManager::IsInInventory(int tempSkinIdx) const {
    for (const std::shared_ptr<const SkinData>& owned : currSkinData)
        if (owned && owned->skinIdx == tempSkinIdx) return true;
    return false;
}

// Neither the balance nor earlier ownership is tested here; callers settle both first.
void GameManager::GetNewSkin(std::shared_ptr<const SkinData> skinData, int price) {
    if (!skinData) {
        engine::LogError("GameManager: GetNewSkin without a skin; nothing bought");
        return;
    }
    // Widened to 64 bits so that the subtraction cannot overflow int before ClampCoins limits the
    // result.
    currCoin = ClampCoins(std::int64_t{currCoin} - price);
    if (engine::Text* text = coinText.Get()) text->SetText(std::to_string(currCoin));
    currSkinData.push_back(std::move(skinData));
    UpdateSkinCount();
    engine::StateLog::Emit("coins", currCoin);
    // Saved last, once the price is paid and the skin is in the list, so both changes are in place
    // together.
    SavePlayerData();
}

// Ownership is not tested here; UpdateSelectedSkinIdx tests it when the stored choice is read
// back. `callBack` runs last, when skinIdx and the stored setting already hold the new skin.
void GameManager::SelectSkin(int skinIdx, const std::function<void()>& callBack) {
    this->skinIdx = skinIdx;
    if (Frog* f = Piece(frog, "frog")) f->SetFrogSkin(skinIdx);
    engine::SettingsStore& settings = engine::SettingsStore::Main();
    settings.SetInt(SettingsKeys::USER_SKIN_SELECTED, skinIdx);
    settings.Save();
    engine::StateLog::Emit("skin", skinIdx);
    if (callBack) callBack();
}

// Needs currSkinData filled first: with an empty list a stored choice counts as not owned and
// becomes 0.
void GameManager::UpdateSelectedSkinIdx() {
    const engine::SettingsStore& settings = engine::SettingsStore::Main();
    int chosen = 0;
    if (settings.HasKey(SettingsKeys::USER_SKIN_SELECTED)) {
        chosen = settings.GetInt(SettingsKeys::USER_SKIN_SELECTED);
        // A stored skin that is not owned (a lost save, say) falls back to the first skin.
        if (!IsInInventory(chosen)) chosen = 0;
    }
    skinIdx = chosen;
    engine::StateLog::Emit("skin", skinIdx);
}

// Run this after each change to currSkinData, as GetNewSkin does, because the labels do not follow
// the list by themselves. Three owned skins read "3/" followed by SKIN_MAX_COUNT.
void GameManager::UpdateSkinCount() {
    const std::string count =
        std::to_string(currSkinData.size()) + "/" + std::to_string(SKIN_MAX_COUNT);
    for (const engine::Ref<engine::Text>& text : skinCountText)
        if (engine::Text* t = text.Get()) t->SetText(count);
    engine::StateLog::Emit("skins", static_cast<int>(currSkinData.size()));
}
