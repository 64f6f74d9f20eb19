#pragma once
// The save file on disk. The game controller is its only reader and writer: it loads once at
// creation and saves whole at each save point (stage clear, coins from an advertisement or a
// pack, a skin bought, quitting).
//
// A save never leaves a torn file: the stream goes to a temporary file in the same folder, is
// flushed to disk and renamed over the old file, and the folder is flushed so the rename survives
// a power cut. A save file that exists but cannot be read is moved aside, never deleted, and the
// game starts as on a first run.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/data/PlayerData.h"
#include "game/data/SkinData.h"

inline constexpr const char* SAVE_FILE_NAME = "/playerData.save";
inline constexpr const char* DATA_ARCHIVE = "respack/data";
inline constexpr const char* FIRST_RUN_SKIN = "FrogSkin_0";
// Saves are about a kilobyte; anything much larger is not one of ours.
inline constexpr std::size_t MAX_SAVE_BYTES = std::size_t{1} << 20;

// The data folder followed directly by "/playerData.save".
std::string SavePath(const std::string& dataFolder);

struct LoadedPlayerData {
    std::int32_t currStage = 1;
    std::int32_t currCoin = 0;
    SkinDataList currSkinData;
    bool fromFile = false;  // false: the first-run defaults
};

// Called only when there is no readable save.
using FirstRunSkinSource = std::function<std::shared_ptr<const SkinData>()>;

// The progress in the save file at `savePath`, or the first-run defaults (stage 1, no coins, the
// first-run skin alone) when there is none. A file that cannot be read is moved aside as
// "<savePath>.bad-<UTC time>" with one logged line, and the defaults are returned. Writes nothing
// else: the first save point writes the file.
LoadedPlayerData LoadPlayerData(const std::string& savePath,
                                const FirstRunSkinSource& firstRunSkin);

// Replaces the save file with `data`. False with one logged line when it cannot be written; the
// old file is then as it was.
bool SavePlayerData(const std::string& savePath, const PlayerData& data);

// The skin asset "FrogSkin_0" from the "respack/data" archive under `assetsFolder`. When the
// archive or the asset is missing or broken: skin 0 named "FrogSkin_0", with a logged line.
std::shared_ptr<const SkinData> LoadFirstRunSkin(const std::string& assetsFolder);

// The same without side effects or logging, for tools: nullopt with one sentence in `error`.
std::optional<PlayerData> ReadPlayerDataFile(const std::string& path, std::string& error);
bool WritePlayerDataFile(const std::string& path, const PlayerData& data, std::string& error);
