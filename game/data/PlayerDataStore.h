#pragma once
// The save file on disk. The game controller is its only reader and writer: it loads once at
// creation and saves whole at each save point (stage clear, coins from an advertisement or a
// pack, a skin bought, quitting).
//
// A save never leaves a torn file: the stream goes to a temporary file in the same folder, is
// flushed to disk and renamed over the old file, and the folder is flushed so the rename survives
// a power cut; the file it replaces stays as "playerData.save.bak". A damaged save is moved
// aside, never deleted, and the newest good copy beside it (the backup, or a moved-aside file
// that reads after all) takes its place. A save that is there but cannot be read (a disk error,
// not a file) is never written over: that run plays without saving.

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
    // False when a save is there but could not be read: this run must not write over it.
    bool canSave = true;
};

// Called only when there is no readable save.
using FirstRunSkinSource = std::function<std::shared_ptr<const SkinData>()>;

// The progress in the save file at `savePath` (stage and coins clamped to their ranges), or the
// first-run defaults (stage 1, no coins, the first-run skin alone) when there is none. Anything
// but a good file or none is one logged line:
// - damaged (does not decode, or larger than MAX_SAVE_BYTES): moved aside as
//   "<savePath>.bad-<UTC time>" (FileRecovery.h);
// - missing or damaged, with a backup or moved-aside copy beside it that decodes: the newest such
//   copy is written to `savePath` and loaded;
// - there but unreadable (a read error that outlasts the retries, or not a file: a folder, a
//   named pipe): the defaults with canSave false, the file untouched.
// Otherwise writes nothing: the first save point writes the file.
LoadedPlayerData LoadPlayerData(const std::string& savePath,
                                const FirstRunSkinSource& firstRunSkin);

// Replaces the save file with `data`, keeping the old one as "<savePath>.bak". False with one
// logged line when it cannot be written; the old file is then as it was. A file written whose
// folder could not be flushed is true, with a logged line that says so.
bool SavePlayerData(const std::string& savePath, const PlayerData& data);

// The skin asset "FrogSkin_0" from the "respack/data" archive under `assetsFolder`. When the
// archive or the asset is missing or broken: skin 0 named "FrogSkin_0", with a logged line.
std::shared_ptr<const SkinData> LoadFirstRunSkin(const std::string& assetsFolder);

// The same without side effects or logging, for tools: nullopt with one sentence in `error`.
std::optional<PlayerData> ReadPlayerDataFile(const std::string& path, std::string& error);
bool WritePlayerDataFile(const std::string& path, const PlayerData& data, std::string& error);
