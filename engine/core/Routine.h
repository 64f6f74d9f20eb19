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
#include <type_traits>
#include <utility>

namespace engine {

class Behaviour;
class RoutineScheduler;
class Routine;

namespace detail {
enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    FixedStep,
    Seconds,
    RealSeconds,
    Until,
    EndOfFrame,
    Routine,
    Running,  // inside resume()
    Done,     // ran to its end
};
using Predicate = bool (*)(void* context);
}  // namespace detail

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    friend bool operator==(RoutineHandle, RoutineHandle) = default;

    // True while the routine it names is still running or waiting.
    bool IsRunning() const;
    // Awaiting a handle waits until that routine has finished (at once if it already has).
    bool await_ready() const noexcept { return !IsRunning(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> self) const noexcept {
        self.promise().wait = detail::WaitKind::Routine;
        self.promise().child = *this;
    }
    void await_resume() const noexcept {}
};

template <class T>
struct IsEngineWait;

class Routine {
public:
    struct promise_type {
        // What the routine asked to wait for when it last suspended: the waits below write it
        // and the scheduler reads it once resume() returns, so a wait costs no call.
        detail::WaitKind wait = detail::WaitKind::None;
        bool stopRequested = false;  // stopped while running: ends when it next suspends
        float seconds = 0.0f;
        detail::Predicate predicate = nullptr;
        void* context = nullptr;
        RoutineHandle child;

        Routine get_return_object() noexcept {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Only the engine's waits may be awaited: each one tells the scheduler where to file
        // the routine, so a foreign awaitable (which would leave it unfiled) does not compile.
        template <class Wait>
        Wait&& await_transform(Wait&& wait) noexcept {
            static_assert(IsEngineWait<std::remove_cvref_t<Wait>>::value,
                          "a routine can only wait with the engine's waits");
            return std::forward<Wait>(wait);
        }
        struct FinalWait {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> self) const noexcept {
                self.promise().wait = detail::WaitKind::Done;
            }
            void await_resume() const noexcept {}
        };
        FinalWait final_suspend() noexcept { return {}; }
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

namespace detail {
using RoutineCoroutine = std::coroutine_handle<Routine::promise_type>;
inline void Request(RoutineCoroutine self, WaitKind kind) noexcept {
    self.promise().wait = kind;
}
inline void Request(RoutineCoroutine self, WaitKind kind, float seconds) noexcept {
    self.promise().wait = kind;
    self.promise().seconds = seconds;
}
}  // namespace detail

// Resumes in the next frame, after every Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoroutine self) const noexcept {
        detail::Request(self, detail::WaitKind::NextFrame);
    }
    void await_resume() const noexcept {}
};

// Resumes after the next fixed step's physics. Never resumes while the time scale is 0.
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoroutine self) const noexcept {
        detail::Request(self, detail::WaitKind::FixedStep);
    }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of scaled time have passed (checked after Update, from the
// next frame on).
struct Seconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoroutine self) const noexcept {
        detail::Request(self, detail::WaitKind::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of real time have passed, whatever the time scale.
struct RealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoroutine self) const noexcept {
        detail::Request(self, detail::WaitKind::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame (after Update) in which the predicate holds; true at once
// means no wait at all. The predicate lives in the suspended routine's frame: no allocation.
template <class Predicate>
struct Until {
    Predicate predicate;
    explicit Until(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() { return predicate(); }
    void await_suspend(detail::RoutineCoroutine self) noexcept {
        detail::Request(self, detail::WaitKind::Until);
        self.promise().predicate = [](void* context) {
            return (*static_cast<Predicate*>(context))();
        };
        self.promise().context = &predicate;
    }
    void await_resume() const noexcept {}
};

// Resumes after the frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoroutine self) const noexcept {
        detail::Request(self, detail::WaitKind::EndOfFrame);
    }
    void await_resume() const noexcept {}
};

template <class T>
struct IsEngineWait : std::false_type {};
template <>
struct IsEngineWait<NextFrame> : std::true_type {};
template <>
struct IsEngineWait<FixedStep> : std::true_type {};
template <>
struct IsEngineWait<Seconds> : std::true_type {};
template <>
struct IsEngineWait<RealSeconds> : std::true_type {};
template <class P>
struct IsEngineWait<Until<P>> : std::true_type {};
template <>
struct IsEngineWait<EndOfFrame> : std::true_type {};
template <>
struct IsEngineWait<RoutineHandle> : std::true_type {};

}  // namespace engine
