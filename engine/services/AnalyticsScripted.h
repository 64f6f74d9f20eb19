#pragma once
// ScriptedAnalytics: the analytics client of headless tests (demand-only: never a default). The
// dependency check answers `status` from a worker thread of its own, through the main-thread
// queue like the desktop client; consent is given unless a test takes it back; events are kept
// in memory, in order.

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/AnalyticsClient.h"

namespace engine {

class ScriptedAnalytics final : public AnalyticsClient {
public:
    explicit ScriptedAnalytics(
        AnalyticsDependencyStatus status = AnalyticsDependencyStatus::Available);
    ~ScriptedAnalytics() override;

    AnalyticsDependencyStatus status;
    bool consent = true;
    std::vector<std::string> events;
    int checks = 0;

    void CheckDependenciesAsync(
        std::function<void(AnalyticsDependencyStatus)> continuation) override;
    void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    bool CollectionEnabled() const override { return enabled_; }
    void SetConsent(bool allowed) override;
    bool Consent() const override { return consent; }
    void LogEvent(const std::string& name) override;

private:
    bool enabled_ = false;
    std::thread worker_;
    std::shared_ptr<ScriptedAnalytics*> self_;
};

}  // namespace engine
