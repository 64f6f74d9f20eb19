#include "engine/core/Routine.h"

#include <cstdlib>
#include <new>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Free lists of routine frames by 64-byte size class; frames above the largest class go to
// the heap directly. Single-threaded like everything that runs routines.
constexpr std::size_t FRAME_CLASS = 64;
constexpr std::size_t FRAME_CLASSES = 32;

struct FramePool {
    void* heads[FRAME_CLASSES] = {};
    ~FramePool() {
        for (void*& head : heads) {
            while (head) {
                void* next = *static_cast<void**>(head);
                std::free(head);
                head = next;
            }
        }
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

RoutineScheduler*& CurrentScheduler() {
    static RoutineScheduler* scheduler = nullptr;
    return scheduler;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = (size + FRAME_CLASS - 1) / FRAME_CLASS;
    if (sizeClass < FRAME_CLASSES) {
        void*& head = Pool().heads[sizeClass];
        if (head) {
            void* frame = head;
            head = *static_cast<void**>(frame);
            return frame;
        }
        void* frame = std::malloc(sizeClass * FRAME_CLASS);
        if (!frame) throw std::bad_alloc();
        return frame;
    }
    void* frame = std::malloc(size);
    if (!frame) throw std::bad_alloc();
    return frame;
}

void Routine::promise_type::operator delete(void* pointer, std::size_t size) noexcept {
    const std::size_t sizeClass = (size + FRAME_CLASS - 1) / FRAME_CLASS;
    if (sizeClass < FRAME_CLASSES) {
        void*& head = Pool().heads[sizeClass];
        *static_cast<void**>(pointer) = head;
        head = pointer;
        return;
    }
    std::free(pointer);
}

void Routine::promise_type::unhandled_exception() noexcept {
    // Game code does not throw; a throw is a bug, but it must not take the frame loop down.
    LogError("a routine ended with an exception; it is stopped");
}

bool RoutineHandle::IsRunning() const {
    const RoutineScheduler* scheduler = RoutineScheduler::Current();
    return scheduler && scheduler->IsRunning(*this);
}

// ---- Scheduler --------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() {
    records_.resize(1);  // slot 0 is "no routine"
    records_.reserve(1024);
    for (auto* list :
         {&nextFrame_[0], &nextFrame_[1], &fixedStep_, &endOfFrame_, &timed_, &scratch_}) {
        list->reserve(1024);
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (std::uint32_t i = 1; i < records_.size(); ++i) {
        Record& record = records_[i];
        if (record.handle) {
            record.handle.destroy();
            record.handle = {};
            if (record.owner) record.owner->firstRoutine_ = 0;
        }
    }
    if (CurrentScheduler() == this) CurrentScheduler() = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() {
    return CurrentScheduler();
}

void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) {
    CurrentScheduler() = scheduler;
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    std::uint32_t index;
    if (!freeRecords_.empty()) {
        index = freeRecords_.back();
        freeRecords_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
        // Every record may come back at once: room for all of them now, so ending a routine
        // never allocates.
        freeRecords_.reserve(records_.capacity());
    }
    Record& record = records_[index];
    record.handle = handle;
    record.owner = &owner;
    record.waiter = {};
    // Link into the owner's list so StopAll finds it without a search.
    record.prevOfOwner = 0;
    record.nextOfOwner = owner.firstRoutine_;
    if (owner.firstRoutine_) records_[owner.firstRoutine_].prevOfOwner = index;
    owner.firstRoutine_ = index;
    ++liveCount_;

    const RoutineHandle result{index, record.generation};
    Resume(index);  // runs up to its first wait
    return result;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.index == 0 || handle.index >= records_.size()) return false;
    const Record& record = records_[handle.index];
    return record.generation == handle.generation && record.handle &&
           !record.handle.promise().stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Record& record = records_[handle.index];
    if (record.handle.promise().wait == detail::WaitKind::Running) {
        record.handle.promise().stopRequested = true;  // destroyed when it next suspends
        return;
    }
    Release(handle.index);
}

void RoutineScheduler::StopAll(Behaviour& owner) {
    std::uint32_t index = owner.firstRoutine_;
    while (index) {
        const std::uint32_t next = records_[index].nextOfOwner;
        Stop({index, records_[index].generation});
        index = next;
    }
}

// The hot path: inlined into the list loops so a resume saves no registers of its own.
// The hot path: inlined into the list loops so a resume saves no registers of its own. A
// routine that waits for the next frame again goes straight back into `next`, with the entry it
// came from (same slot, same generation).
inline __attribute__((always_inline)) void RoutineScheduler::ResumeInline(
    const Entry& entry, std::vector<Entry>& next) {
    const std::coroutine_handle<Routine::promise_type> handle = records_[entry.index].handle;
    Routine::promise_type& promise = handle.promise();
    promise.wait = detail::WaitKind::Running;
    handle.resume();
    if (promise.wait == detail::WaitKind::NextFrame && !promise.stopRequested) [[likely]] {
        next.push_back(entry);
    } else {
        Ended(entry.index);
    }
}

void RoutineScheduler::Resume(std::uint32_t index) {
    const Entry entry{index, records_[index].generation};
    ResumeInline(entry, nextFrame_[(Time::frameCount + 1) & 1]);
}

void RoutineScheduler::Ended(std::uint32_t index) {
    const Routine::promise_type& promise = records_[index].handle.promise();
    if (promise.stopRequested) {
        Release(index);
    } else if (promise.wait == detail::WaitKind::Done) {
        Finish(index);
    } else {
        Enqueue(index);
    }
}

void RoutineScheduler::Enqueue(std::uint32_t index) {
    Record& record = records_[index];
    Routine::promise_type& promise = record.handle.promise();
    record.waitFrame = Time::frameCount;
    const Entry entry{index, record.generation};
    switch (promise.wait) {
        case detail::WaitKind::NextFrame:
            nextFrame_[(Time::frameCount + 1) & 1].push_back(entry);
            break;
        case detail::WaitKind::FixedStep:
            fixedStep_.push_back(entry);
            break;
        case detail::WaitKind::EndOfFrame:
            endOfFrame_.push_back(entry);
            break;
        case detail::WaitKind::Seconds:
            record.wakeTime = Time::time + promise.seconds;
            timed_.push_back(entry);
            break;
        case detail::WaitKind::RealSeconds:
            record.wakeTime = Time::unscaledTime + promise.seconds;
            timed_.push_back(entry);
            break;
        case detail::WaitKind::Until:
            record.predicate = promise.predicate;
            record.context = promise.context;
            timed_.push_back(entry);
            break;
        case detail::WaitKind::Routine:
            if (IsRunning(promise.child)) {
                records_[promise.child.index].waiter = {index, record.generation};
            } else {
                // The awaited routine ended in between: carry on at once.
                Resume(index);
            }
            break;
        case detail::WaitKind::None:
        case detail::WaitKind::Running:
        case detail::WaitKind::Done:
            break;  // cannot happen: await_transform admits only the engine's waits
    }
}

void RoutineScheduler::Finish(std::uint32_t index) {
    const RoutineHandle waiter = records_[index].waiter;
    Release(index);
    if (IsRunning(waiter) &&
        records_[waiter.index].handle.promise().wait == detail::WaitKind::Routine) {
        Resume(waiter.index);
    }
}

void RoutineScheduler::Release(std::uint32_t index) {
    Record& record = records_[index];
    std::coroutine_handle<> handle = record.handle;
    Behaviour* owner = record.owner;
    // Unlink from the owner's list first: destroying the frame may run destructors that stop
    // other routines of the same owner.
    if (record.prevOfOwner) {
        records_[record.prevOfOwner].nextOfOwner = record.nextOfOwner;
    } else if (owner) {
        owner->firstRoutine_ = record.nextOfOwner;
    }
    if (record.nextOfOwner) records_[record.nextOfOwner].prevOfOwner = record.prevOfOwner;
    record.handle = {};
    record.owner = nullptr;
    record.predicate = nullptr;
    record.context = nullptr;
    ++record.generation;
    freeRecords_.push_back(index);
    --liveCount_;
    handle.destroy();
}

void RoutineScheduler::ResumeList(std::vector<Entry>& list) {
    // Routines that wait again for the same point land in the fresh list, for next time.
    scratch_.swap(list);
    list.clear();
    ResumeAll(scratch_);
}

void RoutineScheduler::ResumeAll(std::vector<Entry>& list) {
    // Nothing adds to `list` while it runs (next-frame waits go to the other list, the rest to
    // lists of their own), so its bounds hold for the whole loop.
    std::vector<Entry>& next = nextFrame_[(Time::frameCount + 1) & 1];
    const Entry* const end = list.data() + list.size();
    for (const Entry* entry = list.data(); entry != end; ++entry) {
        if (records_[entry->index].generation == entry->generation) ResumeInline(*entry, next);
    }
    list.clear();
}

void RoutineScheduler::ResumeFixedStep() {
    ResumeList(fixedStep_);
}

void RoutineScheduler::ResumeEndOfFrame() {
    ResumeList(endOfFrame_);
}

void RoutineScheduler::ResumeFrame(double time, double unscaledTime) {
    ResumeAll(nextFrame_[Time::frameCount & 1]);

    // Timed waits: resume the due ones, keep the rest in order.
    std::vector<Entry> due;
    due.swap(scratch_);
    due.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < timed_.size(); ++i) {
        const Entry entry = timed_[i];
        const Record& record = records_[entry.index];
        if (record.generation != entry.generation) continue;
        if (record.waitFrame >= Time::frameCount) {
            timed_[kept++] = entry;  // timed waits are checked from the next frame on
            continue;
        }
        bool ready = false;
        switch (record.handle.promise().wait) {
            case detail::WaitKind::Seconds:
                ready = time >= record.wakeTime;
                break;
            case detail::WaitKind::RealSeconds:
                ready = unscaledTime >= record.wakeTime;
                break;
            case detail::WaitKind::Until:
                ready = record.predicate(record.context);
                break;
            default:
                continue;  // no longer waiting here
        }
        if (ready) {
            due.push_back(entry);
        } else {
            timed_[kept++] = entry;
        }
    }
    timed_.resize(kept);
    for (const Entry& entry : due) {
        const Record& record = records_[entry.index];
        if (record.generation == entry.generation) {
            Resume(entry.index);
        }
    }
    due.clear();
    scratch_.swap(due);
}

}  // namespace engine
