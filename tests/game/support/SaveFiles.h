#pragma once
// The test process's save file and purchase ledger, with the copies saving leaves beside them
// (the backups, damaged files moved aside), gone: the next game starts as a first run.

#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/services/PurchaseLedger.h"
#include "game/data/PlayerDataStore.h"

namespace gametest {

inline void RemoveSaveFiles() {
    const std::filesystem::path save = SavePath(engine::DataFolder());
    const std::string name = save.filename().string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(save.parent_path(), error)) {
        const std::string file = entry.path().filename().string();
        if (file.starts_with(name) || file.starts_with(engine::PurchaseLedger::FILE_NAME))
            std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace gametest
