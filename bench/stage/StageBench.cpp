// Stages: how long building one takes, a playing frame on the tallest, and the game's start to
// an interactive main menu. See each scenario's file for its phases and figures.

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/stage/StageBench.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "tests/game/support/GameScene.h"

int main() {
    engine::SetLogSink([](engine::LogLevel, const std::string&) {});
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "lily-bench-stage";
    std::filesystem::remove_all(data);
    engine::SetDataFolder(data.string());
    engine::SetAssetsFolder(LILY_ASSETS_DIR);
    engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
    engine::Random::Seed(7);

    int failed = 0;
    {
        gametest::GameScene game;
        std::string error;
        if (!game.Load(error)) {
            std::fprintf(stderr, "bench_stage: %s\n", error.c_str());
            return 1;
        }
        failed |= stagebench::RunStageBuilds(game);
        failed |= stagebench::RunStageFrame(game);
    }
    failed |= stagebench::RunColdStart();
    std::filesystem::remove_all(data);
    return failed;
}
