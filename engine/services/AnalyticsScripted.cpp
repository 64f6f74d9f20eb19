/*
 * Keeps logged events in memory while Collecting() holds, and answers each dependency check from a
 * worker through the main-thread queue, so the continuation never runs inside the call itself.
 */
#include "engine/services/AnalyticsScripted.h"

#include <memory>
#include <utility>

#include "engine/services/MainThreadQueue.h"

namespace engine {

ScriptedAnalytics::ScriptedAnalytics(AnalyticsDependencyStatus status)
    : status(status), self_(std::make_shared<ScriptedAnalytics*>(this)) {}

ScriptedAnalytics::~ScriptedAnalytics() {
    // Expiring self_ first turns an answer still waiting in the queue into a no-op, because its
    // weak pointer no longer locks.
    self_.reset();
    if (worker_.joinable()) worker_.join();
}

void ScriptedAnalytics::CheckDependenciesAsync(
    std::function<void(AnalyticsDependencyStatus)> continuation) {
    ++checks;
    // Assigning over a thread that is still joinable would call std::terminate, so a second check
    // waits for the first worker.
    if (worker_.joinable()) worker_.join();
    std::weak_ptr<ScriptedAnalytics*> weak = self_;
    worker_ = std::thread([weak = std::move(weak), result = status,
                           continuation = std::move(continuation)]() mutable {
        MainThreadQueue::Main().Post(
            [weak = std::move(weak), result, continuation = std::move(continuation)] {
                if (weak.lock() && continuation) continuation(result);
            });
    });
}

void ScriptedAnalytics::SetConsent(bool allowed) {
    consent = allowed;
    if (!allowed) events.clear();
}

void ScriptedAnalytics::LogEvent(const std::string& name) {
    if (Collecting()) events.push_back(name);
}

}  // namespace engine
