#pragma once
// Keeps every started routine in a slot table and resumes them at their points of the frame.
// Wait lists hold (slot, generation) pairs, so a routine stopped while waiting is simply
// skipped. Nothing here allocates once the tables have grown to the game's size.

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of the running frame loop; waits suspend into it.
    static RoutineScheduler* Current();
    static void SetCurrent(RoutineScheduler* scheduler);

    RoutineHandle Start(Behaviour& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Behaviour& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const { return liveCount_; }

    // Frame points (see Runtime.h for the order).
    void ResumeFixedStep();
    void ResumeFrame(double time, double unscaledTime);  // next frame, seconds, real seconds, until
    void ResumeEndOfFrame();

private:
    struct Record {
        std::coroutine_handle<Routine::promise_type> handle;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 1;
        int waitFrame = 0;  // timed waits are checked from the frame after this one
        double wakeTime = 0.0;
        detail::Predicate predicate = nullptr;
        void* context = nullptr;
        RoutineHandle waiter;  // routine waiting for this one to finish
        std::uint32_t prevOfOwner = 0, nextOfOwner = 0;
    };
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    void Resume(std::uint32_t index);
    void ResumeInline(const Entry& entry, std::vector<Entry>& next);
    void Ended(std::uint32_t index);  // finished, stopped while it ran, or waits elsewhere
    // Files a routine that just suspended under the wait it asked for.
    void Enqueue(std::uint32_t index);
    void Finish(std::uint32_t index);
    void Release(std::uint32_t index);
    void ResumeList(std::vector<Entry>& list);
    // Resumes every entry of a list nothing adds to while it runs, then empties it.
    void ResumeAll(std::vector<Entry>& list);

    std::vector<Record> records_;
    std::vector<std::uint32_t> freeRecords_;
    std::size_t liveCount_ = 0;

    // Next-frame waits alternate between two lists by frame parity: a routine that suspends in
    // frame F lands in the list frame F + 1 resumes, never in the one being resumed.
    std::vector<Entry> nextFrame_[2];
    std::vector<Entry> fixedStep_, endOfFrame_;
    std::vector<Entry> timed_;  // Seconds, RealSeconds and Until share one list
    std::vector<Entry> scratch_;
};

}  // namespace engine
