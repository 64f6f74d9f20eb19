#pragma once
// What every benchmark of the game scene starts from: its own empty data folder (removed again
// at the end), the built assets (LILY_ASSETS_DIR of the benchmark's target), no log output, an
// in-memory settings store and the shared generator seeded, so runs repeat exactly.
//
//   bench::GameBenchSetup setup("lily-bench-play");

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"

namespace bench {

class GameBenchSetup {
public:
    explicit GameBenchSetup(const std::string& folderName)
        : data_(std::filesystem::temp_directory_path() / folderName) {
        engine::SetLogSink([](engine::LogLevel, const std::string&) {});
        std::filesystem::remove_all(data_);
        engine::SetDataFolder(data_.string());
        engine::SetAssetsFolder(LILY_ASSETS_DIR);
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        engine::Random::Seed(7);
    }
    ~GameBenchSetup() { std::filesystem::remove_all(data_); }
    GameBenchSetup(const GameBenchSetup&) = delete;
    GameBenchSetup& operator=(const GameBenchSetup&) = delete;

private:
    std::filesystem::path data_;
};

}  // namespace bench
