// The frame loop's own cost: per-frame allocations with many behaviours and routines, and what
// resuming a waiting routine costs next to one Update call.

#include <cstdio>

#include "bench/common/Measure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

int counter = 0;

class Ticker : public engine::Behaviour {
public:
    void Update() override { ++counter; }
};

class Waiter : public engine::Behaviour {
public:
    engine::Routine Loop() {
        for (;;) {
            ++counter;
            co_await engine::NextFrame{};
        }
    }
};

constexpr float FRAME = 1.0f / 60.0f;

// `behaviours` objects with an Update, `routines` objects each running one routine.
void Populate(int behaviours, int routines) {
    for (int i = 0; i < behaviours; ++i)
        engine::GameObject::Create("t")->AddComponent<Ticker>();
    for (int i = 0; i < routines; ++i) {
        auto* waiter = engine::GameObject::Create("w")->AddComponent<Waiter>();
        waiter->StartRoutine(waiter->Loop());
    }
}

}  // namespace

int main() {
    const bool slow = bench::UnderValgrind();
    const int frames = slow ? 20 : 1000;

    // The steady-state loop of the issue: 10,000 behaviours, 1,000 running routines.
    {
        engine::Runtime runtime;
        runtime.CreateScene("bench");
        Populate(10000, 1000);
        for (int i = 0; i < 60; ++i)
            runtime.Frame(FRAME);  // warm up
        double perFrame = 0;
        std::uint64_t allocations = 0;
        {
            bench::Phase phase("loop_frame", frames);
            const auto before = bench::AllocationCount();
            for (int i = 0; i < frames; ++i)
                runtime.Frame(FRAME);
            allocations = bench::AllocationCount() - before;
            perFrame = phase.SecondsPerRepetition();
        }
        std::printf("work: 10000 behaviours, %zu routines, %d frames\n",
                    runtime.Routines().RunningCount(), frames);
        bench::Figure("engine_loop_allocs_per_frame", double(allocations) / frames, "count");
        if (!slow) bench::Figure("engine_loop_frame_us", perFrame * 1e6, "us");
    }

    // The same number of Update calls and routine resumes, each in a runtime of its own.
    constexpr int N = 10000;
    const int ratioFrames = slow ? 10 : 200;
    {
        engine::Runtime runtime;
        runtime.CreateScene("updates");
        Populate(N, 0);
        runtime.Frame(FRAME);
        bench::Phase phase("update_call", std::int64_t(N) * ratioFrames);
        for (int i = 0; i < ratioFrames; ++i)
            runtime.Frame(FRAME);
    }
    {
        engine::Runtime runtime;
        runtime.CreateScene("routines");
        Populate(0, N);
        runtime.Frame(FRAME);
        bench::Phase phase("routine_resume", std::int64_t(N) * ratioFrames);
        for (int i = 0; i < ratioFrames; ++i)
            runtime.Frame(FRAME);
    }
    bench::Ratio("routine_resume_vs_update_ratio", "routine_resume", "update_call");
    std::printf("work: %d updates and %d resumes a frame, %d frames (counter %d)\n", N, N,
                ratioFrames, counter);
    return 0;
}
