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

    // Called by the waits.
    void Suspend(std::coroutine_handle<> self, detail::WaitKind kind, double seconds,
                 detail::Predicate predicate, void* context);
    void AwaitRoutine(std::coroutine_handle<> self, RoutineHandle child);

private:
    struct Record {
        std::coroutine_handle<> handle;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 1;
        detail::WaitKind wait = detail::WaitKind::None;
        bool running = false;  // inside resume(): may not be destroyed yet
        bool stopped = false;  // stop asked while running
        double wakeTime = 0.0;
        detail::Predicate predicate = nullptr;
        void* context = nullptr;
        RoutineHandle waiter;  // routine waiting for this one to finish
        std::uint32_t prevOfOwner = 0, nextOfOwner = 0;
    };
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
        int frame;  // when it began waiting: frame waits never resume in that same frame
    };

    std::uint32_t RecordOf(std::coroutine_handle<> self) const;
    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);
    void Release(std::uint32_t index);
    bool Waiting(const Entry& entry, detail::WaitKind kind) const {
        const Record& record = records_[entry.index];
        return record.generation == entry.generation && record.wait == kind && !record.stopped;
    }
    void ResumeList(std::vector<Entry>& list, std::vector<Entry>& scratch, detail::WaitKind kind,
                    bool laterFramesOnly);

    std::vector<Record> records_;
    std::vector<std::uint32_t> freeRecords_;
    std::size_t liveCount_ = 0;

    std::vector<Entry> nextFrame_, fixedStep_, endOfFrame_;
    std::vector<Entry> timed_;  // Seconds, RealSeconds and Until share one list
    std::vector<Entry> scratch_;
    double time_ = 0.0, unscaledTime_ = 0.0;
};

}  // namespace engine
