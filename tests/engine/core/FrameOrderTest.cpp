/*
 * Pins down the order of phases within a frame and how fixed steps relate to game time. A probe
 * behaviour, its routines and a frame module all write to one shared journal, so the joined text
 * shows how their calls interleave. The time settings are global and are set after the fixture is
 * built and before the first frame runs. Two further tests count fixed steps over many frames and
 * read the delta time from inside the callbacks.
 */
#include <gtest/gtest.h>

#include "Probe.h"

using namespace enginetest;

namespace {

// Journals the hooks a module gets from the runtime, so they can be placed among the behaviour's
// callbacks.
class ModuleProbe : public engine::FrameModule {
public:
    void FixedStep(float dt) override { TheJournal().Add("physics(" + Ms(dt) + ")"); }
    void Animate(float) override { TheJournal().Add("animate"); }
    void Render() override { TheJournal().Add("render"); }
    // Adding a half rounds to the nearest millisecond; plain truncation could turn a float just
    // under 20 into 19.
    static std::string Ms(float seconds) { return std::to_string(int(seconds * 1000 + 0.5f)); }
};

// Runs three endless routines, each waiting for a different point of the frame. Each waits before
// it writes, so starting them adds nothing to the journal.
class RoutineProbe : public Probe {
public:
    void Start() override {
        Probe::Start();
        StartRoutine(Frames());
        StartRoutine(Fixed());
        StartRoutine(Ends());
    }
    engine::Routine Frames() {
        for (;;) {
            co_await engine::NextFrame{};
            TheJournal().Add("next");
        }
    }
    engine::Routine Fixed() {
        for (;;) {
            co_await engine::FixedStep{};
            TheJournal().Add("fixedwait");
        }
    }
    engine::Routine Ends() {
        for (;;) {
            co_await engine::EndOfFrame{};
            TheJournal().Add("end");
        }
    }
};

struct OrderCase {
    float timeScale;
    float fixedDeltaTime;
    std::vector<std::string> frames;  // what each frame wrote, in order
};

}  // namespace

TEST(FrameOrder, PhasesRunInOrderAndFixedStepsFollowTheTimeScale) {
    // The routines start during the first frame, so "next" is missing there, while "end" is still
    // ahead and does appear. The % in the step text is replaced by the step length in
    // milliseconds.
    const std::string first = "P.Awake P.OnEnable P.Start P.Update animate P.Late render end";
    const std::string idle = "P.Update next animate P.Late render end";
    const std::string step = "P.Fixed physics(%) fixedwait P.Update next animate P.Late render end";
    auto withStep = [&](const char* ms) {
        std::string s = step;
        s.replace(s.find('%'), 1, ms);
        return s;
    };
    const std::vector<OrderCase> cases = {
        // 60 Hz frames of 16.7 ms: at 0.02 s steps the first frame has none, then one a frame.
        {1.0f, 0.02f, {first, withStep("20"), withStep("20"), withStep("20")}},
        // Slow motion: 0.05 x 16.7 ms = 0.83 ms of game time a frame against 1 ms steps.
        {0.05f, 0.001f, {first, withStep("1"), withStep("1"), withStep("1")}},
        // Paused: no fixed steps at all, everything else goes on.
        {0.0f, 0.02f, {first, idle, idle, idle}},
    };
    for (const OrderCase& c : cases) {
        RuntimeFixture fixture;
        ModuleProbe module;
        fixture.runtime.AddModule(module);
        engine::Time::timeScale = c.timeScale;
        engine::Time::fixedDeltaTime = c.fixedDeltaTime;
        engine::GameObject::Create("probe")->AddComponent<RoutineProbe>();
        // The awake and enable lines were written at creation, before the first frame.
        std::vector<std::string> got;
        // Clearing after each frame keeps every entry to that frame's lines; the first also holds
        // those from creation.
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            fixture.runtime.Frame(1.0f / 60.0f);
            got.push_back(TheJournal().Joined());
            TheJournal().Clear();
        }
        for (std::size_t frame = 0; frame < c.frames.size(); ++frame) {
            EXPECT_EQ(got[frame], c.frames[frame])
                << "time scale " << c.timeScale << ", fixed step " << c.fixedDeltaTime << ", frame "
                << frame + 1;
        }
    }
}

TEST(FrameOrder, FixedStepCountsOverManyFramesMatchElapsedGameTime) {
    struct Case {
        float timeScale, fixedDeltaTime;
        int frames, expectedSteps;
    };
    // Steps are game time divided by step length. For 60 frames covering one second: 1 / 0.02,
    // 0.05 / 0.001 and 0.25 / 0.005 all give 50, and a time scale of 0 gives none.
    for (const Case& c : {Case{1.0f, 0.02f, 60, 50}, Case{0.05f, 0.001f, 60, 50},
                          Case{0.25f, 0.005f, 60, 50}, Case{0.0f, 0.02f, 60, 0}}) {
        RuntimeFixture fixture;
        int steps = 0;
        struct Counter : engine::FrameModule {
            int* steps;
            void FixedStep(float) override { ++*steps; }
        } counter;
        // FixedStep writes through this pointer, so it must be set before any frame runs.
        counter.steps = &steps;
        fixture.runtime.AddModule(counter);
        engine::Time::timeScale = c.timeScale;
        engine::Time::fixedDeltaTime = c.fixedDeltaTime;
        fixture.Frames(c.frames);
        EXPECT_EQ(steps, c.expectedSteps) << "time scale " << c.timeScale;
    }
}

TEST(FrameOrder, DeltaTimeIsCappedScaledAndReadsTheFixedStepInsideFixedUpdate) {
    RuntimeFixture fixture;
    struct Reader : engine::Behaviour {
        // -1 is no possible delta, so a callback that never ran fails the checks.
        float inFixed = -1, inUpdate = -1;
        void FixedUpdate() override { inFixed = engine::Time::deltaTime; }
        void Update() override { inUpdate = engine::Time::deltaTime; }
    };
    auto* reader = engine::GameObject::Create("r")->AddComponent<Reader>();
    engine::Time::timeScale = 0.25f;
    engine::Time::fixedDeltaTime = 0.005f;
    // The capped third of a second is about 0.083 s of game time, many times the 0.005 s step, so
    // FixedUpdate is sure to run within this single frame.
    fixture.runtime.Frame(2.0f);  // a stall: capped at a third of a second
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(reader->inUpdate, 0.25f / 3.0f);
    EXPECT_FLOAT_EQ(reader->inFixed, 0.005f);
    EXPECT_EQ(engine::Time::frameCount, 1);
}
