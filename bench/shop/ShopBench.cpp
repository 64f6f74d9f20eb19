// The skin shop's cost on the real game scene, headless: a frame of the open carousel while the
// strip spins across the cards (as a random purchase spins it: 1.11 s of smootherstep from end
// to end, the cards growing and shrinking, waking and going to sleep, the nearest card and its
// name changing, the scroll tick sounding, every visible card's frog drawn by the interface),
// against a frame of the main menu in the same run.
//
// Phases (instructions per frame under callgrind):
//   shop_frame   one whole frame of the Skins screen during the spin
//   menu_frame   one whole frame of the main menu
// Figures: shop_frame_ratio_vs_menu (goal <= 3), shop_frame_median_us and menu_frame_median_us
// (wall clock), shop_frame_allocs (heap allocations over 10,000 spinning frames after a warm-up
// spin).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/common/GameBench.h"
#include "bench/common/Measure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "game/core/BlurTransition.h"
#include "game/shop/ScrollRectSnap.h"
#include "tests/game/support/GameScene.h"

namespace {

constexpr int ALLOC_FRAMES = 10000;
constexpr float SPIN_SECONDS = 1.0f / ScrollRectSnap::SPIN_SPEED;

// Puts the strip where a spin from card 0 to the last card (and back, and so on) has it
// `frame` frames in.
void SpinTo(ScrollRectSnap& snap, int frame) {
    const int spinFrames = static_cast<int>(SPIN_SECONDS * 60.0f);
    const int leg = frame / spinFrames;
    const float p = static_cast<float>(frame % spinFrames) / static_cast<float>(spinFrames);
    const float s = SmootherStep(p);
    const float end =
        -static_cast<float>(snap.buttonDistance) * static_cast<float>(snap.buttons.size() - 1);
    const float x = leg % 2 == 0 ? end * s : end * (1.0f - s);
    snap.panel.Get()->transform->SetLocalPosition({x, 0.0f, 0.0f});
}

double Median(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds.empty() ? 0.0 : seconds[seconds.size() / 2];
}

}  // namespace

int main() {
    const bool valgrind = bench::UnderValgrind();
    const int measured = valgrind ? 300 : 3000;

    const bench::GameBenchSetup setup("lily-bench-shop");

    gametest::GameScene game;
    std::string error;
    if (!game.Load(error)) {
        std::fprintf(stderr, "bench_shop: %s\n", error.c_str());
        return 1;
    }
    game.Frames(120);
    std::vector<double> menuSeconds, shopSeconds;
    menuSeconds.reserve(measured);
    shopSeconds.reserve(measured);
    {
        bench::Phase phase("menu_frame", measured);
        for (int i = 0; i < measured; ++i) {
            const auto start = std::chrono::steady_clock::now();
            game.Frames(1);
            menuSeconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }

    if (!game.Tap("Canvas/MainMenu/SkinButton")) {
        std::fprintf(stderr, "bench_shop: no Skins button on the main menu\n");
        return 1;
    }
    game.Frames(60);
    ScrollRectSnap* snap = engine::FindObjectOfType<ScrollRectSnap>();
    if (!snap || !snap->panel.Get() || snap->buttons.size() < 2) {
        std::fprintf(stderr, "bench_shop: the Skins screen has no carousel\n");
        return 1;
    }
    int frame = 0;
    // One spin there and back first: every card has woken once and every name was shown.
    for (int i = 0; i < 2 * static_cast<int>(SPIN_SECONDS * 60.0f); ++i) {
        SpinTo(*snap, frame++);
        game.Frames(1);
    }
    int changes = 0, last = snap->minButtonNum;
    {
        bench::Phase phase("shop_frame", measured);
        for (int i = 0; i < measured; ++i) {
            const auto start = std::chrono::steady_clock::now();
            SpinTo(*snap, frame++);
            game.Frames(1);
            shopSeconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (snap->minButtonNum != last) {
                ++changes;
                last = snap->minButtonNum;
            }
        }
    }
    std::printf("work: %zu cards, %d changes of the middle card over %d frames\n",
                snap->buttons.size(), changes, measured);
    bench::Ratio("shop_frame_ratio_vs_menu", "shop_frame", "menu_frame");
    bench::Figure("shop_frame_median_us", Median(shopSeconds) * 1e6, "us");
    bench::Figure("menu_frame_median_us", Median(menuSeconds) * 1e6, "us");

    if (!valgrind) {
        const std::uint64_t before = bench::AllocationCount();
        for (int i = 0; i < ALLOC_FRAMES; ++i) {
            SpinTo(*snap, frame++);
            game.Frames(1);
        }
        bench::Figure("shop_frame_allocs", static_cast<double>(bench::AllocationCount() - before),
                      "count");
    }
    return 0;
}
