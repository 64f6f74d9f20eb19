#pragma once
// The save file's records. PlayerData is the root of the saved graph; TempSkinData is the saved
// form of one owned skin. The field order is the order in the file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/SkinData.h"

struct TempSkinData {
    std::int32_t skinIdx = 0;
    std::optional<std::string> skinName;  // nullopt: a missing (null) name in the file
    bool hasCustomTrail = false;

    bool operator==(const TempSkinData&) const = default;
};

struct PlayerData {
    std::int32_t currStage = 1;
    std::int32_t currCoin = 0;
    std::vector<TempSkinData> currSkinData;

    bool operator==(const PlayerData&) const = default;
};

// The ranges of the progress, kept where values come in (a load, an addition): a stage past the
// last band plays as the last band, and a count at the top stays there rather than wrap.
inline constexpr std::int32_t MIN_STAGE = 1;
inline constexpr std::int32_t MAX_STAGE = INT32_MAX;
inline constexpr std::int32_t MAX_COINS = INT32_MAX;
std::int32_t ClampStage(std::int64_t stage);
std::int32_t ClampCoins(std::int64_t coins);

// A new record of the controller's progress, ready to be saved.
PlayerData CreateSavingObject(std::int32_t currCoin, std::int32_t currStage,
                              const SkinDataList& currSkinData);

// One new record per owned skin, in order, with the three fields copied.
std::vector<TempSkinData> ConvertSkinDataToTempSkinData(const SkinDataList& currSkinData);

// One new SkinData per loaded record, in order: the inventory after a load holds copies, and
// owned skins are matched by skinIdx only.
SkinDataList ConvertTempSkinDataToSkinData(const std::vector<TempSkinData>& loadedData);
