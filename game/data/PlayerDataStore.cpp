/*
 * Loads and saves the player's progress, with ReadSave and WriteSave doing the file work for
 * everything else here. LoadPlayerData tries the save file, then the recovery copies, then falls
 * back to a first run. An undecodable or oversized file is moved aside before anything is written
 * in its place, and a file that cannot be read or moved sets canSave to false. SavePlayerData
 * receives only a path and data, so honouring canSave is up to the caller.
 */
#include "game/data/PlayerDataStore.h"

#include <string_view>
#include <vector>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/FileRecovery.h"
#include "game/data/PlayerDataFormat.h"

namespace {

using engine::SmallFile;

// Last resort for both LoadPlayerData and LoadFirstRunSkin, so a first run starts with one skin
// even when the asset cannot be loaded.
SkinData DefaultFirstRunSkin() {
    return SkinData{0, std::string(FIRST_RUN_SKIN), false};
}

// A view, not a copy: the string must outlive the span and stay unmodified while it is used.
std::span<const std::uint8_t> Bytes(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// The decoded file, or nullopt with the reason; `file` tells how far the read got.
std::optional<PlayerData> ReadSave(const std::string& path, SmallFile& file, std::string& reason) {
    file = engine::ReadSmallFile(path, MAX_SAVE_BYTES);
    // Failures of the read and of the decode both return nullopt; file.status tells them apart,
    // since it is Read only when the bytes arrived.
    if (file.status != SmallFile::Status::Read) {
        reason = file.reason;
        return std::nullopt;
    }
    return DecodePlayerData(Bytes(file.bytes), reason);
}

// Encoding finishes before the file is touched, so a record that cannot be encoded leaves the old
// file as it was. `error` is set for NotWritten and NotFlushed and left alone for Written.
engine::WriteOutcome WriteSave(const std::string& path, const PlayerData& data,
                               std::string& error) {
    std::string reason;
    const std::optional<std::vector<std::uint8_t>> bytes = EncodePlayerData(data, reason);
    if (!bytes) {
        error = "save file '" + path + "' was not written: " + reason;
        return engine::WriteOutcome::NotWritten;
    }
    const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const engine::WriteOutcome outcome =
        engine::WriteFileAtomic(path, view, engine::AtomicWriteOptions{.keepBackup = true}, reason);
    if (outcome == engine::WriteOutcome::NotWritten) {
        error = "save file '" + path + "' was not written: " + reason;
    } else if (outcome == engine::WriteOutcome::NotFlushed) {
        error = "save file '" + path + "' was written, but may not survive a power cut: " + reason;
    }
    return outcome;
}

// The stage and coins of a loaded record, in their ranges; says when a file held others.
void TakeProgress(const PlayerData& data, const std::string& path, LoadedPlayerData& loaded) {
    // A file with stage 0 and -5 coins is played as stage 1 with 0 coins, and one warning names
    // both pairs.
    loaded.currStage = ClampStage(data.currStage);
    loaded.currCoin = ClampCoins(data.currCoin);
    if (loaded.currStage != data.currStage || loaded.currCoin != data.currCoin) {
        engine::LogWarning("save file '%s' holds stage %d and %d coins; playing stage %d with %d",
                           path.c_str(), data.currStage, data.currCoin, loaded.currStage,
                           loaded.currCoin);
    }
    loaded.currSkinData = ConvertTempSkinDataToSkinData(data.currSkinData);
    loaded.fromFile = true;
}

// The newest copy beside `savePath` that decodes, put back in its place. `what` opens the one
// line that tells the player's log what happened. False when there is none.
bool Restore(const std::string& savePath, const std::string& what, LoadedPlayerData& loaded) {
    for (const std::string& candidate : engine::RecoveryCandidates(savePath)) {
        SmallFile file;
        std::string reason;
        const std::optional<PlayerData> data = ReadSave(candidate, file, reason);
        // A copy that cannot be read or decoded is passed over without a log line, and the next
        // one is tried.
        if (!data) continue;
        std::string error;
        // NotFlushed counts as restored, because the file is in place by then. Even when nothing
        // could be written, the decoded progress is still played and the function returns true.
        if (WriteSave(savePath, *data, error) != engine::WriteOutcome::NotWritten) {
            engine::LogWarning("%s; restored stage %d from '%s'", what.c_str(), data->currStage,
                               candidate.c_str());
        } else {
            engine::LogWarning(
                "%s; playing stage %d from '%s', which stays the only good copy (%s)", what.c_str(),
                data->currStage, candidate.c_str(), error.c_str());
        }
        // Clamping happens only now, in memory; the restored file and the log lines above carry
        // the values as decoded.
        TakeProgress(*data, savePath, loaded);
        return true;
    }
    return false;
}

}  // namespace

// No separator is inserted, so one must already be part of either string; LoadFirstRunSkin, in
// contrast, adds its own slash.
std::string SavePath(const std::string& dataFolder) {
    return dataFolder + SAVE_FILE_NAME;
}

// Only reads: nothing is moved aside, restored or clamped, so the caller sees the values as they
// stand in the file.
std::optional<PlayerData> ReadPlayerDataFile(const std::string& path, std::string& error) {
    SmallFile file;
    std::string reason;
    std::optional<PlayerData> data = ReadSave(path, file, reason);
    if (!data) error = "save file '" + path + "' cannot be read: " + reason;
    return data;
}

// Stricter than SavePlayerData: a file that was written but not flushed returns false here, with
// the reason in `error`.
bool WritePlayerDataFile(const std::string& path, const PlayerData& data, std::string& error) {
    return WriteSave(path, data, error) == engine::WriteOutcome::Written;
}

LoadedPlayerData LoadPlayerData(const std::string& savePath,
                                const FirstRunSkinSource& firstRunSkin) {
    LoadedPlayerData loaded;
    SmallFile file;
    std::string reason;
    // On failure, `file` and `reason` stay filled, and the switch below picks the response from
    // file.status.
    if (std::optional<PlayerData> data = ReadSave(savePath, file, reason)) {
        TakeProgress(*data, savePath, loaded);
        return loaded;
    }
    const std::string problem = "save file '" + savePath + "' cannot be read: " + reason;
    std::string what;  // what happened to the file, when it is missing or damaged
    switch (file.status) {
        // `what` stays empty, which marks an ordinary first run: if no copy is found either, no
        // error is logged for the save file.
        case SmallFile::Status::Missing:
            break;
        case SmallFile::Status::NotAFile:
        case SmallFile::Status::Unreadable:
            // It may hold all the player's progress: play on without ever writing over it.
            loaded.canSave = false;
            engine::LogError(
                "%s; this game starts from stage 1 and is not saved, so the file "
                "stays as it is",
                problem.c_str());
            break;
        case SmallFile::Status::Read:  // it read, and did not decode
        case SmallFile::Status::TooLarge: {
            // Keep the player's file for recovery, out of the way of the next save.
            std::string aside, error;
            // Must come before Restore, which writes to savePath and would otherwise replace the
            // damaged original. If the move fails, canSave turns false and Restore is not tried at
            // all.
            if (engine::MoveAside(savePath, aside, error)) {
                what = problem + "; moved it to '" + aside + "'";
            } else {
                loaded.canSave = false;
                engine::LogError(
                    "%s, and it cannot be moved aside (%s); this game starts from "
                    "stage 1 and is not saved",
                    problem.c_str(), error.c_str());
            }
            break;
        }
    }
    // Here the path is free: the file was missing or has been moved aside. A successful restore
    // returns at once, so the first-run skin is not added to a loaded inventory.
    if (loaded.canSave) {
        const std::string opening = what.empty() ? "save file '" + savePath + "' is missing" : what;
        if (Restore(savePath, opening, loaded)) return loaded;
        if (!what.empty()) engine::LogError("%s and starting as a first run", what.c_str());
    }
    // Both an empty function and one that returns null end in the default skin, which keeps null
    // out of the list that ConvertSkinDataToTempSkinData later dereferences.
    std::shared_ptr<const SkinData> skin = firstRunSkin ? firstRunSkin() : nullptr;
    if (skin == nullptr) {
        engine::LogError("no first-run skin; starting with skin 0 \"%s\"", FIRST_RUN_SKIN);
        skin = std::make_shared<const SkinData>(DefaultFirstRunSkin());
    }
    // The list is still empty here, since the paths that fill it have returned, so this becomes
    // the only owned skin.
    loaded.currSkinData.push_back(std::move(skin));
    return loaded;
}

bool SavePlayerData(const std::string& savePath, const PlayerData& data) {
    std::string error;
    switch (WriteSave(savePath, data, error)) {
        case engine::WriteOutcome::Written:
            return true;
        // The new content is in place and only its survival of a power cut is in doubt, so this
        // warns but reports success.
        case engine::WriteOutcome::NotFlushed:
            engine::LogWarning("%s", error.c_str());
            return true;
        case engine::WriteOutcome::NotWritten:
            break;
    }
    engine::LogError("%s; the old file is unchanged", error.c_str());
    return false;
}

std::shared_ptr<const SkinData> LoadFirstRunSkin(const std::string& assetsFolder) {
    const std::string path = assetsFolder + "/" + DATA_ARCHIVE;
    std::shared_ptr<const SkinData> skin;
    // An archive that does not open and a skin that is not found in it both leave `skin` null and
    // share the fallback below, so the result is never null.
    if (const std::unique_ptr<engine::Archive> archive = engine::Archive::Open(path)) {
        skin = LoadSkinData(*archive, FIRST_RUN_SKIN);
    }
    if (skin == nullptr) {
        engine::LogError("first-run skin \"%s\" is missing from '%s'; starting with skin 0",
                         FIRST_RUN_SKIN, path.c_str());
        skin = std::make_shared<const SkinData>(DefaultFirstRunSkin());
    }
    return skin;
}
