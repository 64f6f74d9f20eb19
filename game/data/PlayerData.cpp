/*
 * Converts between the live progress, where skins are shared pointers, and the plain records that
 * go into the save file, and holds progress values to their ranges. The functions keep no state,
 * and their results share no skin objects with their input.
 */
#include "game/data/PlayerData.h"

#include <algorithm>

// Takes 64 bits so a caller can add first and clamp afterwards: MAX_STAGE + 5 comes back as
// MAX_STAGE, and 0 as 1.
std::int32_t ClampStage(std::int64_t stage) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stage, MIN_STAGE, MAX_STAGE));
}

std::int32_t ClampCoins(std::int64_t coins) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(coins, 0, MAX_COINS));
}

// Coins come before stage here, the reverse of the struct's order; both have the same type, so the
// compiler will not catch a swap.
PlayerData CreateSavingObject(std::int32_t currCoin, std::int32_t currStage,
                              const SkinDataList& currSkinData) {
    PlayerData data;
    data.currCoin = currCoin;
    data.currStage = currStage;
    data.currSkinData = ConvertSkinDataToTempSkinData(currSkinData);
    return data;
}

std::vector<TempSkinData> ConvertSkinDataToTempSkinData(const SkinDataList& currSkinData) {
    std::vector<TempSkinData> records;
    records.reserve(currSkinData.size());
    // Each pointer is dereferenced, so the list must hold no null skins.
    for (const auto& skin : currSkinData) {
        records.push_back({skin->skinIdx, skin->skinName, skin->hasCustomTrail});
    }
    return records;
}

SkinDataList ConvertTempSkinDataToSkinData(const std::vector<TempSkinData>& loadedData) {
    SkinDataList skins;
    skins.reserve(loadedData.size());
    for (const TempSkinData& record : loadedData) {
        skins.push_back(std::make_shared<const SkinData>(
            SkinData{record.skinIdx, record.skinName, record.hasCustomTrail}));
    }
    return skins;
}
