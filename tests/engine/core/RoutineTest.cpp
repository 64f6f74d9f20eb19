/*
 * Runs engine routines frame by frame and checks the frame on which each kind of wait ends. A
 * Waiter appends a mark with the current frame count when a wait is over, and Joined turns that
 * log into one string, so a single comparison covers both the timing and the order within a frame.
 * StartRoutine runs the body at once up to its first wait, and fixture.Frames then moves it on.
 * Further tests stop routines by handle, through their owner and from inside themselves.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Misuse.h"
#include "tests/support/LogCapture.h"

using namespace enginetest;
using engine::GameObject;
using engine::Time;

namespace {

// Writes "<name>@<frame>" every time one of its waits ends.
class Waiter : public engine::Behaviour {
public:
    std::vector<std::string> log;
    void Mark(const std::string& what) {
        log.push_back(what + "@" + std::to_string(Time::frameCount));
    }

    engine::Routine WaitSeconds(float s) {
        co_await engine::Seconds{s};
        Mark("seconds");
    }
    engine::Routine WaitReal(float s) {
        co_await engine::RealSeconds{s};
        Mark("real");
    }
    engine::Routine WaitFixed() {
        co_await engine::FixedStep{};
        Mark("fixed");
    }
    // The lambda copies the pointer, not the value, so the caller's bool is read anew at each
    // check and must outlive the wait.
    engine::Routine WaitUntil(const bool* flag) {
        co_await engine::Until{[flag] { return *flag; }};
        Mark("until");
    }
    engine::Routine WaitFrame() {
        co_await engine::NextFrame{};
        Mark("frame");
    }
    engine::Routine WaitEnd() {
        co_await engine::EndOfFrame{};
        Mark("end");
    }
    engine::Routine Child() {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
        Mark("child");
    }
    // The child is started as a routine of its own and the parent waits on its handle, so both
    // marks can fall in one frame, child first.
    engine::Routine Parent() {
        co_await StartRoutine(Child());
        Mark("parent");
    }
    engine::Routine StopsItself() {
        Mark("before");
        // Stops the routine that is running. Its body still goes on to the next co_await, where it
        // is suspended for good, so "after" is never logged.
        StopAllRoutines();
        co_await engine::NextFrame{};
        Mark("after");
    }
};

std::string Joined(const std::vector<std::string>& v) {
    std::string out;
    for (const auto& s : v)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

}  // namespace

TEST(Routines, EveryWaitKindAtNormalSpeed) {
    RuntimeFixture fixture;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    bool flag = false;
    // Started before frame 1, at time 0, 60 Hz frames.
    w->StartRoutine(w->WaitFrame());
    w->StartRoutine(w->WaitEnd());
    w->StartRoutine(w->WaitFixed());
    w->StartRoutine(w->WaitSeconds(0.1f));
    w->StartRoutine(w->WaitReal(0.05f));
    w->StartRoutine(w->WaitUntil(&flag));
    w->StartRoutine(w->Parent());
    fixture.Frames(3);
    flag = true;
    fixture.Frames(5);
    // Frames last 1/60 s, so 0.05 s ends after 3 frames and 0.1 s after 6. The flag is set after
    // frame 3, which gives until@4. The child waits two frames, and its parent goes on in the same
    // one.
    EXPECT_EQ(Joined(w->log), "frame@1 end@1 fixed@2 child@2 parent@2 real@3 until@4 seconds@6");
    EXPECT_EQ(fixture.runtime.Routines().RunningCount(), 0u);
}

TEST(Routines, AtTimeScaleZeroOnlyRealTimeAndFrameWaitsMove) {
    RuntimeFixture fixture;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    Time::timeScale = 0.0f;
    w->StartRoutine(w->WaitSeconds(0.01f));
    w->StartRoutine(w->WaitFixed());
    w->StartRoutine(w->WaitReal(0.1f));
    w->StartRoutine(w->WaitFrame());
    fixture.Frames(30);
    EXPECT_EQ(Joined(w->log), "frame@1 real@6");
    Time::timeScale = 1.0f;
    fixture.Frames(2);
    // Game time stands still through frame 30. One normal frame then adds about 0.017 s, enough
    // for the 0.01 s wait; the fixed step comes on the second, as it does in the test above.
    EXPECT_EQ(Joined(w->log), "frame@1 real@6 seconds@31 fixed@32");
}

TEST(Routines, WaitingForAStartedRoutineThatAlreadyEndedDoesNotWait) {
    RuntimeFixture fixture;
    struct Quick : engine::Behaviour {
        int done = 0;
        engine::Routine Nothing() { co_return; }
        engine::Routine Outer() {
            co_await StartRoutine(Nothing());
            ++done;
        }
    };
    auto* q = GameObject::Create("q")->AddComponent<Quick>();
    q->StartRoutine(q->Outer());
    // No frame has run: the inner routine ended inside StartRoutine, so awaiting its handle went
    // straight on.
    EXPECT_EQ(q->done, 1);
}

TEST(Routines, StopByHandleStopAllAndStoppingTheRunningRoutine) {
    RuntimeFixture fixture;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    engine::RoutineHandle frame = w->StartRoutine(w->WaitFrame());
    engine::RoutineHandle seconds = w->StartRoutine(w->WaitSeconds(0.01f));
    EXPECT_TRUE(frame.IsRunning());
    w->StopRoutine(frame);
    EXPECT_FALSE(frame.IsRunning());
    EXPECT_TRUE(seconds.IsRunning());
    w->StopRoutine(frame);  // twice is harmless
    w->StartRoutine(w->StopsItself());
    fixture.Frames(3);
    // The 0.01 s wait would have ended in frame 1, so its missing mark shows that it was stopped
    // as well.
    EXPECT_EQ(Joined(w->log), "before@0");
    EXPECT_FALSE(seconds.IsRunning());
    EXPECT_EQ(fixture.runtime.Routines().RunningCount(), 0u);
}

TEST(Routines, DestroyingTheOwnerStopsItsRoutinesAndInactiveObjectsStartNone) {
    RuntimeFixture fixture;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    engine::RoutineHandle h = w->StartRoutine(w->WaitSeconds(10.0f));
    engine::Destroy(w->gameObject);
    fixture.Frames(1);
    EXPECT_FALSE(h.IsRunning());

    // Misuse: named in one line, and nothing runs.
    GameObject* parent = GameObject::Create("parent");
    // This object is active itself and is switched off only through its parent, so the refusal has
    // to depend on the whole hierarchy.
    GameObject* off = GameObject::Create("off", parent->transform);
    auto* w2 = off->AddComponent<Waiter>();
    parent->SetActive(false);
    engine::ScopedMisuseAllowed misuse;
    testsupport::LogCapture log;
    EXPECT_FALSE(w2->StartRoutine(w2->WaitFrame()).IsRunning());
    EXPECT_EQ(fixture.runtime.Routines().RunningCount(), 0u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(
        log.lines[0],
        "misuse: StartRoutine on \"parent/off\", which is inactive: the routine does not run");
}
