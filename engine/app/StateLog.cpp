/*
 * Reports changes of named values. Emit drops a value equal to the last one under its key;
 * otherwise it stores it, prints it if printing is on and calls the listeners. Everything shares
 * one static LogState that nothing locks, so calls belong on one thread. A Subscription owns one
 * listener's entry and removes it when destroyed.
 */
#include "engine/app/StateLog.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"

namespace engine {
namespace {

struct LogState {
    std::map<std::string, std::string, std::less<>> lastValues;
    std::vector<std::pair<std::size_t, StateLog::Listener>> listeners;
    // Ids start at 1 because 0 marks a Subscription that holds nothing.
    std::size_t nextId = 1;
    bool printing = false;
};

LogState& State() {
    static LogState state;
    return state;
}

std::string OneLine(std::string_view text) {
    std::string clean(text);
    for (char& c : clean) {
        // Where char is signed, bytes from 0x80 up are negative; without the cast, UTF-8 letters
        // would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    return clean;
}

void Unsubscribe(std::size_t id) {
    auto& listeners = State().listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first == id) {
            listeners.erase(it);
            return;
        }
    }
}

}  // namespace

void StateLog::Emit(std::string_view key, std::string_view value) {
    LogState& state = State();
    const std::string cleanKey = OneLine(key);
    std::string cleanValue = OneLine(value);
    auto found = state.lastValues.find(cleanKey);
    if (found != state.lastValues.end()) {
        if (found->second == cleanValue) return;
        // Stored before the listeners run, so one that emits the same key and value again returns
        // at once.
        found->second = cleanValue;
    } else {
        state.lastValues.emplace(cleanKey, cleanValue);
    }

    const int frame = Time::frameCount;
    if (state.printing) {
        std::printf("%d %s %s\n", frame, cleanKey.c_str(), cleanValue.c_str());
        std::fflush(stdout);
    }
    // A copy: listeners may subscribe or unsubscribe while they hear the change.
    const auto listeners = state.listeners;
    // A listener removed during this loop still hears this change, and one added waits for the
    // next.
    for (const auto& [id, listener] : listeners)
        listener(frame, cleanKey, cleanValue);
}

void StateLog::Emit(std::string_view key, int value) {
    // Enough for a 32-bit int: -2147483648 takes 11 characters. to_chars writes no closing zero,
    // so the length comes from result.ptr.
    char text[16];
    const auto result = std::to_chars(text, text + sizeof text, value);
    Emit(key, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

void StateLog::SetPrinting(bool on) {
    State().printing = on;
}

bool StateLog::IsPrinting() {
    return State().printing;
}

StateLog::Subscription StateLog::Subscribe(Listener listener) {
    LogState& state = State();
    const std::size_t id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return Subscription(id);
}

StateLog::Subscription::Subscription(Subscription&& other) noexcept
    : id_(std::exchange(other.id_, 0)) {}

StateLog::Subscription& StateLog::Subscription::operator=(Subscription&& other) noexcept {
    // Without this test a self-move would unsubscribe its own listener.
    if (this != &other) {
        if (id_ != 0) Unsubscribe(id_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

StateLog::Subscription::~Subscription() {
    if (id_ != 0) Unsubscribe(id_);
}

// Listeners and printing stay as they are; the next Emit of a key counts as a change even with the
// same value.
void StateLog::Clear() {
    State().lastValues.clear();
}

}  // namespace engine
