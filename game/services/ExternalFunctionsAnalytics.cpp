// ExternalFunctions: analytics, push messages and local notifications.

#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "game/services/ExternalFunctions.h"
#include "game/services/Utilities.h"

namespace Velkra {

namespace {

// The push-message data key whose value is a page to open.
constexpr const char* URL_KEY = "url";

}  // namespace

// Analytics comes up in two steps: this request, then InitializeAnalytics once
// OnDependenciesChecked sees Available. While IsAnalyticsInitialized is unset, LogEvent drops its
// keys and queues nothing.
void ExternalFunctions::StartAnalytics() {
    // The continuation finds the facade again by handle: it may be gone by the time it runs.
    engine::Ref<ExternalFunctions> self = this;
    engine::Services::Analytics().CheckDependenciesAsync(
        [self](engine::AnalyticsDependencyStatus status) {
            if (ExternalFunctions* facade = self.Get()) facade->OnDependenciesChecked(status);
        });
}

void ExternalFunctions::OnDependenciesChecked(engine::AnalyticsDependencyStatus status) {
    // Anything but available: analytics and push messages stay off for the run.
    if (status == engine::AnalyticsDependencyStatus::Available) InitializeAnalytics();
}

void ExternalFunctions::InitializeAnalytics() {
    // Once the flag is set, a repeated check ends here, so the two push handlers are not
    // subscribed twice.
    if (IsAnalyticsInitialized) return;
    DebugLog("Enabling data collection.");
    engine::Services::Analytics().SetCollectionEnabled(true);
    DebugLog("Adding the push message handlers.");
    engine::PushChannel& push = engine::Services::Push();
    // Both handlers capture a plain this, unlike the guarded handle in StartAnalytics, so neither
    // subscription may outlive the facade.
    messageReceived_ = push.MessageReceived.Subscribe(
        [this](const engine::PushMessage& message) { OnMessageReceived(message); });
    tokenReceived_ =
        push.TokenReceived.Subscribe([this](const std::string& token) { OnTokenReceived(token); });
    // Set last: LogEvent opens only after collection is enabled and the handlers are in place.
    IsAnalyticsInitialized = true;
}

void ExternalFunctions::OnTokenReceived(const std::string& /*token*/) {
    DebugLog("Received a registration token.");
}

void ExternalFunctions::OnMessageReceived(const engine::PushMessage& message) {
    // A message without notificationOpened set, or without data, has no effect here.
    if (!message.notificationOpened || message.data.empty()) return;
    for (const auto& [key, value] : message.data) {
        DebugLog("  " + key + ": " + value);
        // The key must match exactly. Data holding "url" and "id" logs both pairs and opens one
        // page, the value of "url".
        if (key == URL_KEY) Utilities::OpenURL(true, value);
    }
}

// The other overloads all end up here, so this is the single place where the analytics flag is
// tested.
void ExternalFunctions::LogEvent(const std::string& key) {
    if (IsAnalyticsInitialized) engine::Services::Analytics().LogEvent(key);
}

void ExternalFunctions::LogEvent(std::span<const std::string> keys) {
    for (const std::string& key : keys)
        LogEvent(key);
}

// The span is built explicitly: passing the vector itself would pick this same overload again and
// recurse without end.
void ExternalFunctions::LogEvent(const std::vector<std::string>& keys) {
    LogEvent(std::span<const std::string>(keys));
}

void ExternalFunctions::LogEvent(int key) {
    LogEvent(std::to_string(key));
}

// Each number becomes an event of its own: {3, 7} logs "3" and then "7", and an empty span logs
// nothing.
void ExternalFunctions::LogEvent(std::span<const int> keys) {
    for (const int key : keys)
        LogEvent(key);
}

void ExternalFunctions::LogEvent(const std::vector<int>& keys) {
    LogEvent(std::span<const int>(keys));
}

void ExternalFunctions::NotificationInit() {
    engine::NotificationProvider& notifications = engine::Services::Notifications();
    if (notifications.IsInitialized()) {
        notifications.ShowAlert("Already Initialized",
                                "Notification module is already initalized.");
        return;
    }
    notifications.Initialize();
}

void ExternalFunctions::SetLocalNotification(int delay, const std::string& title,
                                             const std::string& subTitle,
                                             const std::string& message) {
    engine::NotificationProvider& notifications = engine::Services::Notifications();
    // NotificationInit has to come first; before that the request is dropped without a message.
    if (!notifications.IsInitialized()) return;
    engine::LocalNotification content;
    content.title = title;
    content.subtitle = subTitle;
    content.body = message;
    content.userInfoText = {{"string", "OK"}};
    content.userInfoNumbers = {{"number", 3}};
    // The badge is an absolute number read at scheduling time: with 2 on the icon, this
    // notification carries 3.
    content.badge = notifications.ApplicationBadge() + 1;
    // The delay in seconds becomes a fixed point in time: 60 means one minute after this call.
    content.due = engine::NotificationProvider::UnixSeconds(
        engine::NotificationProvider::Clock::now() + std::chrono::seconds(delay));
    notifications.Schedule(std::move(content));
}

void ExternalFunctions::CancelLocalNotifications() {
    engine::NotificationProvider& notifications = engine::Services::Notifications();
    if (notifications.IsInitialized()) notifications.CancelAll();
}

}  // namespace Velkra
