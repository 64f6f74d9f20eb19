#pragma once
// The state log: game code reports what it is doing under a few keys, and whoever listens hears
// each change once.
//
//   engine::StateLog::Emit("state", "READY");
//   engine::StateLog::Emit("ui", "MAINMENU");
//   engine::StateLog::Emit("stage", 3);
//   engine::StateLog::Emit("coins", 450);
//
// With printing on (--state-log) each change is one line on standard output, "F key value"
// with F = Time::frameCount, flushed at once so a test reading the pipe sees it in time. A value
// equal to the key's last one is no change and is neither printed nor heard. Keys are single
// words; control characters in a key or value print as '?' so that one change stays one line.
// Main thread only. Free of SDL: game code includes it.

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

class StateLog {
public:
    using Listener = std::function<void(int frame, std::string_view key, std::string_view value)>;

    static void Emit(std::string_view key, std::string_view value);
    static void Emit(std::string_view key, int value);

    // Printing on standard output (off by default).
    static void SetPrinting(bool on);
    static bool IsPrinting();

    // Listening lasts as long as the subscription lives.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription();
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        friend class StateLog;
        explicit Subscription(std::size_t id) : id_(id) {}
        std::size_t id_ = 0;  // 0 = listening to nothing
    };
    [[nodiscard]] static Subscription Subscribe(Listener listener);

    // Forgets every key's last value, so the next value of each key is a change (a new run).
    static void Clear();
};

}  // namespace engine
