// Stages: how long building one takes, a playing frame on the tallest, and the game's start to
// an interactive main menu. See each scenario's file for its phases and figures.

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/common/GameBench.h"
#include "bench/stage/StageBench.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "tests/game/support/GameScene.h"

int main() {
    const bench::GameBenchSetup setup("lily-bench-stage");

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
    return failed;
}
