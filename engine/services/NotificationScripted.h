#pragma once
// ScriptedNotifications: the notification module of headless tests (demand-only): the schedule
// in memory, due times on a clock the test sets, alerts remembered instead of shown.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/services/NotificationProvider.h"

namespace engine {

class ScriptedNotifications final : public NotificationProvider {
public:
    std::int64_t now = 0;  // seconds since 1970, as the test sets it
    int badge = 0;
    std::vector<std::string> alerts;  // "TITLE: MESSAGE"
    std::vector<LocalNotification> shown;

    bool IsInitialized() const override { return initialized_; }
    void Initialize() override { initialized_ = true; }
    int ApplicationBadge() const override { return badge; }
    int Schedule(LocalNotification notification) override {
        if (!initialized_) return 0;
        notification.id = nextId_++;
        scheduled_.push_back(std::move(notification));
        std::stable_sort(scheduled_.begin(), scheduled_.end(),
                         [](const auto& a, const auto& b) { return a.due < b.due; });
        return scheduled_.back().id;
    }
    void CancelAll() override {
        if (initialized_) scheduled_.clear();
    }
    std::vector<LocalNotification> Scheduled() const override { return scheduled_; }
    void ShowAlert(const std::string& title, const std::string& message) override {
        alerts.push_back(title + ": " + message);
    }
    void Tick(float) override {
        while (!scheduled_.empty() && scheduled_.front().due <= now) {
            badge = scheduled_.front().badge;
            shown.push_back(scheduled_.front());
            scheduled_.erase(scheduled_.begin());
        }
    }

private:
    bool initialized_ = false;
    int nextId_ = 1;
    std::vector<LocalNotification> scheduled_;
};

}  // namespace engine
