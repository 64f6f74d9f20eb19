#pragma once
// The test process's save file, with the copies saving leaves beside it (the backup, damaged
// files moved aside), gone: the next game starts as a first run.

#include <filesystem>
#include <string>

#include "engine/platform/Paths.h"
#include "game/data/PlayerDataStore.h"

namespace gametest {

inline void RemoveSaveFiles() {
    const std::filesystem::path save = SavePath(engine::DataFolder());
    const std::string name = save.filename().string();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(save.parent_path(), error)) {
        if (entry.path().filename().string().starts_with(name))
            std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace gametest
