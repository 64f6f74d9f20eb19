// A playing frame on the real game scene, headless: stage 1 built, the frog thrown again and
// again from the lily pad so that it is always in flight, at 60 Hz. Everything a frame does is
// in it (fixed steps with the physics, scripts, routines, animators, particles, the interface
// and building the draw lists) except a GPU.
//
// Phases (instructions per frame under callgrind):
//   play_frame   one whole frame of the game
//   raw_frame    raw Box2D stepping a copy of the same bodies the same number of fixed steps
// Figures: play_frame_ratio_vs_raw_box2d, play_frame_p99_over_median (wall clock),
// play_allocs_per_frame (over 100,000 frames after 600 warm-up frames).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <box2d/box2d.h>

#include "bench/common/Box2DTwin.h"
#include "bench/common/GameBench.h"
#include "bench/common/Measure.h"
#include "bench/common/StepRecorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Physics2D_internal.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "game/player/Frog.h"
#include "tests/game/support/FrogThrower.h"
#include "tests/game/support/GameScene.h"

namespace {

constexpr int WARM_UP_FRAMES = 600;
constexpr int ALLOC_FRAMES = 100000;

}  // namespace

int main() {
    const bool valgrind = bench::UnderValgrind();
    const int measured = valgrind ? 600 : 6000;

    const bench::GameBenchSetup setup("lily-bench-play");

    gametest::GameScene game;
    std::string error;
    if (!game.Load(error)) {
        std::fprintf(stderr, "bench_play: %s\n", error.c_str());
        return 1;
    }
    game.gm->SetStateByIdx(static_cast<int>(PlayerState::READY));
    game.Frames(30);
    game.Throw(400.0f);
    Frog* frog = engine::FindObjectOfType<Frog>();
    if (!frog || !frog->rb.Get() || game.gm->_playerState != PlayerState::PLAYING) {
        std::fprintf(stderr, "bench_play: the first throw did not start the stage\n");
        return 1;
    }
    gametest::FrogThrower thrower(*frog);
    // Counts the fixed steps, so the raw twin takes as many.
    auto* counter = engine::GameObject::Create("StepRecorder")->AddComponent<bench::StepRecorder>();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        thrower.Frame();
        game.Frames(1);
    }

    // The raw twin of the world as it is now, stepped as often as ours.
    engine::PhysicsWorld& world = game.Modules().Physics().Internals();
    b2World raw(world.World().GetGravity());
    bench::CopyWorld(world.World(), raw);
    std::vector<int> stepsPerFrame;
    stepsPerFrame.reserve(measured);
    std::vector<double> frameSeconds;
    frameSeconds.reserve(measured);
    int steps = 0;
    {
        bench::Phase phase("play_frame", measured);
        for (int i = 0; i < measured; ++i) {
            const int before = counter->steps;
            const auto start = std::chrono::steady_clock::now();
            thrower.Frame();
            game.Frames(1);
            frameSeconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            stepsPerFrame.push_back(counter->steps - before);
            steps += stepsPerFrame.back();
        }
    }
    {
        bench::Phase phase("raw_frame", measured);
        for (int i = 0; i < measured; ++i) {
            for (int s = 0; s < stepsPerFrame[static_cast<std::size_t>(i)]; ++s)
                raw.Step(engine::Time::fixedDeltaTime, 8, 3);
        }
    }
    std::printf("work: %d bodies, %d fixed steps over %d frames, %d throws, state %d\n",
                world.World().GetBodyCount(), steps, measured, thrower.Throws(),
                static_cast<int>(game.gm->_playerState));
    bench::Ratio("play_frame_ratio_vs_raw_box2d", "play_frame", "raw_frame");

    std::vector<double> sorted = frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p99 = sorted[sorted.size() * 99 / 100];
    bench::Figure("play_frame_median_us", median * 1e6, "us");
    bench::Figure("play_frame_p99_over_median", p99 / median, "x");

    if (!valgrind) {
        const std::uint64_t before = bench::AllocationCount();
        for (int i = 0; i < ALLOC_FRAMES; ++i) {
            thrower.Frame();
            game.Frames(1);
        }
        bench::Figure("play_allocs_per_frame",
                      static_cast<double>(bench::AllocationCount() - before) / ALLOC_FRAMES,
                      "count");
    }
    return 0;
}
