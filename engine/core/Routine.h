#pragma once
// Routines: C++20 coroutines owned by one behaviour, the engine's timed scripts.
//
//   engine::Routine Blink() {
//       while (true) {
//           co_await engine::Seconds{0.5f};     // scaled time
//           co_await engine::NextFrame{};
//       }
//   }
//   RoutineHandle h = StartRoutine(Blink());
//
// A routine runs at once up to its first wait. Waits resume at fixed points of the frame (see
// Runtime.h). Deactivating the owner's object stops its routines; disabling the behaviour does
// not. A routine may wait for another one: `co_await StartRoutine(Other());`.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {

class Behaviour;
class RoutineScheduler;

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

    // True while the routine it names is still running or waiting.
    bool IsRunning() const;
    // Awaiting a handle waits until that routine has finished (at once if it already has).
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<> self) const;
    void await_resume() const noexcept {}
};

class Routine {
public:
    struct promise_type {
        std::uint32_t record = 0;  // the scheduler's slot while started

        Routine get_return_object() noexcept {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        // Routine frames come from a free-list pool so starting routines in play does not
        // touch the heap once the pool has warmed up.
        static void* operator new(std::size_t size);
        static void operator delete(void* pointer, std::size_t size) noexcept;
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Gives up ownership of the coroutine frame (the scheduler takes it).
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

// ---- Waits ----------------------------------------------------------------------------------
// Each wait suspends the routine and hands it to the running scheduler.

namespace detail {
enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    FixedStep,
    Seconds,
    RealSeconds,
    Until,
    EndOfFrame,
    Routine
};
using Predicate = bool (*)(void* context);
void Suspend(std::coroutine_handle<> self, WaitKind kind, double seconds = 0.0,
             Predicate predicate = nullptr, void* context = nullptr);
}  // namespace detail

// Resumes in the next frame, after every Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> self) const {
        detail::Suspend(self, detail::WaitKind::NextFrame);
    }
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step's physics. Never resumes while the time scale is 0.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> self) const {
        detail::Suspend(self, detail::WaitKind::FixedStep);
    }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of scaled time have passed (checked after Update).
struct Seconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> self) const {
        detail::Suspend(self, detail::WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of real time have passed, whatever the time scale.
struct RealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> self) const {
        detail::Suspend(self, detail::WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first frame (after Update) in which the predicate holds; true at once means no
// wait at all. The predicate lives in the suspended routine's frame, so it costs no allocation.
template <class Predicate>
struct Until {
    Predicate predicate;
    explicit Until(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() { return predicate(); }
    void await_suspend(std::coroutine_handle<> self) {
        detail::Suspend(
            self, detail::WaitKind::Until, 0.0,
            [](void* context) { return (*static_cast<Predicate*>(context))(); }, &predicate);
    }
    void await_resume() const noexcept {}
};

// Resumes after the frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> self) const {
        detail::Suspend(self, detail::WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
