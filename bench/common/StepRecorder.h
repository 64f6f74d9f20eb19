#pragma once
// Counts the runtime's fixed steps and calls `onStep` after each one (physics and contact
// callbacks done), so that a raw baseline can take exactly the steps our run took.
// Header-only: for the benchmarks that run a scene through the engine.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace bench {

class StepRecorder final : public engine::Behaviour {
public:
    void Start() override { StartRoutine(Record()); }
    std::function<void()> onStep;
    int steps = 0;

private:
    engine::Routine Record() {
        while (true) {
            co_await engine::FixedStep{};
            ++steps;
            if (onStep) onStep();
        }
    }
};

}  // namespace bench
