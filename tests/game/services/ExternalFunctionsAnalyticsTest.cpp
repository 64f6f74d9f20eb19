// The facade's analytics, push messages and notifications through the real frame loop: the
// start-up order and the dependency check's result on the main thread, tapped and foreground
// messages, events before and after initialization, a scheduled notification's badge, and a
// second initialization.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/services/AnalyticsScripted.h"
#include "engine/services/NotificationScripted.h"
#include "engine/services/Services.h"
#include "game/services/ExternalFunctions.h"
#include "tests/engine/core/Probe.h"

namespace {

using Velkra::ExternalFunctions;

// Puts one facade into a bare runtime with scripted services and keeps the log lines. The
// constructor runs no frame, so a test can still set the dependency status or call the facade
// before its Start; the first Frames(1) starts it.
class FacadeServices : public testing::Test {
protected:
    FacadeServices() {
        // Has to come before the casts below: static_cast checks nothing at run time, so the
        // pointers are right only once the scripted services are the current ones.
        engine::Services::SetScriptedMessaging();
        analytics = static_cast<engine::ScriptedAnalytics*>(&engine::Services::Analytics());
        notifications =
            static_cast<engine::ScriptedNotifications*>(&engine::Services::Notifications());
        webView = static_cast<engine::ScriptedWebView*>(&engine::Services::WebView());
        // The sink captures this and writes into logged, so the destructor has to put the old one
        // back before the members go.
        old = engine::SetLogSink(
            [this](engine::LogLevel, const std::string& line) { logged.push_back(line); });
        fixture.runtime.AddModule(module);
        engine::GameObject* object = engine::GameObject::Create("ExternalFunctions");
        facade = object->AddComponent<ExternalFunctions>();
        facade->_showLog = true;
    }
    ~FacadeServices() override {
        // The module is declared after the fixture and so destroyed before it; it is taken out
        // here while both are still alive.
        fixture.runtime.RemoveModule(module);
        engine::SetLogSink(old);
        engine::Services::SetScriptedMessaging();
    }
    // Frames until the worker's answer has been handled (it comes back at a frame's start).
    void Initialized() {
        // The answer comes from a real thread, while the frames take hardly any real time. The
        // sleep gives the worker at least 1 ms a frame, up to 200 frames, and the loop ends as
        // soon as the flag is set.
        for (int i = 0; i < 200 && !facade->IsAnalyticsInitialized; ++i) {
            fixture.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(facade->IsAnalyticsInitialized);
    }
    // Finds the text anywhere in a line, not just at its start, so whatever the log puts in front
    // of a message does not matter.
    std::vector<std::string> Logged(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : logged)
            if (line.find(prefix) != std::string::npos) found.push_back(line);
        return found;
    }

    enginetest::RuntimeFixture fixture;
    engine::ServicesModule module;
    engine::ScriptedAnalytics* analytics = nullptr;
    engine::ScriptedNotifications* notifications = nullptr;
    engine::ScriptedWebView* webView = nullptr;
    ExternalFunctions* facade = nullptr;
    std::vector<std::string> logged;
    engine::LogSink old;
};

TEST_F(FacadeServices, StartsNotificationsThenAnalyticsWhoseResultArrivesOnTheMainThread) {
    fixture.Frames(1);  // Start
    EXPECT_TRUE(notifications->IsInitialized());
    // The dependency check is asked for in the first frame; its answer may come later, which is
    // why Initialized() follows.
    EXPECT_EQ(analytics->checks, 1);
    // The check's answer is handled at a flush of the main-thread queue, never on the worker.
    Initialized();
    EXPECT_TRUE(analytics->CollectionEnabled());
    EXPECT_EQ(Logged("Enabling data collection.").size(), 1u);
    // One handler each for messages and tokens. The count is read again after the second
    // InitializeAnalytics() below: a repeated subscription would make it 2, and every message
    // would be handled twice.
    EXPECT_EQ(engine::Services::Push().MessageReceived.Count(), 1u);
    EXPECT_EQ(engine::Services::Push().TokenReceived.Count(), 1u);

    // The token: noted once, never written out.
    fixture.Frames(1);
    EXPECT_EQ(Logged("registration token").size(), 1u);
    facade->InitializeAnalytics();  // a second time: nothing
    EXPECT_EQ(engine::Services::Push().MessageReceived.Count(), 1u);
}

TEST_F(FacadeServices, DependenciesMissingLeaveAnalyticsAndPushMessagesOff) {
    // Set before the first frame, because Start already asks for the check.
    analytics->status = engine::AnalyticsDependencyStatus::UnavailableMissing;
    fixture.Frames(20);
    EXPECT_FALSE(facade->IsAnalyticsInitialized);
    EXPECT_EQ(engine::Services::Push().MessageReceived.Count(), 0u);
    // Without initialization the event is dropped at the facade and does not reach the provider.
    facade->LogEvent(3);
    EXPECT_TRUE(analytics->events.empty());
}

TEST_F(FacadeServices, ATappedMessageLogsItsDataAndOpensItsUrlAForegroundOneOpensNothing) {
    fixture.Frames(1);
    Initialized();
    engine::PushMessage message;
    message.data = {{"url", "https://lilyvault.example/news?id=4"}, {"campaign", "spring"}};
    // Copied before the opened flag is set, so the two messages differ in that flag alone and it
    // must be what decides between opening and ignoring.
    engine::PushMessage foreground = message;
    message.notificationOpened = true;

    engine::Services::Push().Deliver(foreground);
    // Deliver does not open anything by itself here; the message is given a frame to be handled
    // before the result is read.
    fixture.Frames(1);
    EXPECT_TRUE(webView->opened.empty());
    EXPECT_TRUE(Logged("  url: ").empty());

    engine::Services::Push().Deliver(message);
    fixture.Frames(1);
    EXPECT_EQ(Logged("  campaign: spring").size(), 1u);
    EXPECT_EQ(Logged("  url: https://lilyvault.example/news?id=4").size(), 1u);
    ASSERT_EQ(webView->opened.size(), 1u);
    EXPECT_EQ(webView->opened[0].url, "https://lilyvault.example/news?id=4");
    EXPECT_EQ(webView->opened[0].margins.left, 50);
    EXPECT_EQ(webView->opened[0].margins.bottom, 50);

    // A second tap: another view. One with a script address: refused, with one line.
    engine::Services::Push().Deliver(message);
    engine::PushMessage hostile;
    hostile.notificationOpened = true;
    // The leading spaces and mixed case matter: a plain comparison with a lower-case scheme at the
    // start of the text would let this address through.
    hostile.data = {{"url", "  JaVaScRiPt:alert(1)"}};
    engine::Services::Push().Deliver(hostile);
    fixture.Frames(1);
    // One view from the first tap and one from the second; the refused address adds none. Both
    // deliveries are handled in the same frame.
    EXPECT_EQ(webView->opened.size(), 2u);
    EXPECT_EQ(Logged("is not opened: refused").size(), 1u);
}

TEST_F(FacadeServices, EventsAreLoggedInOrderOnceInitializedAndNotBefore) {
    // Dropped, not kept for later: the list at the end begins with 3 and 12 once, where a queue
    // would give 3, 12, 3, 12.
    facade->LogEvent(std::vector<int>{3, 12});
    EXPECT_TRUE(analytics->events.empty()) << "before initialization";
    fixture.Frames(1);
    Initialized();
    facade->LogEvent(std::vector<int>{3, 12});
    const int array[] = {7};
    facade->LogEvent(std::span<const int>(array));
    facade->LogEvent(std::vector<std::string>{"a", "b"});
    facade->LogEvent("c");
    // A list becomes one event per element, in its order, and numbers arrive as decimal text: {3,
    // 12} gives "3" and "12". The span, the string list and the single string end in the same
    // sequence.
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"3", "12", "7", "a", "b", "c"}));
}

TEST_F(FacadeServices, ANotificationAnHourAheadCarriesTheBadgePlusOne) {
    // This early request is lost, not postponed: after the start, just the second one is found in
    // the schedule.
    facade->SetLocalNotification(3600, "Before", "", "init");  // the module is not started yet
    EXPECT_TRUE(notifications->Scheduled().empty());
    fixture.Frames(1);
    // Stands for two notifications already on the icon; the new one has to carry 2 + 1 = 3.
    notifications->badge = 2;
    const auto now = std::chrono::system_clock::now();
    facade->SetLocalNotification(3600, "The pond misses you", "Stage 4", "The moon is waiting.");
    const std::vector<engine::LocalNotification> scheduled = notifications->Scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    const engine::LocalNotification& n = scheduled[0];
    EXPECT_EQ(n.badge, 3);
    // The due time is in whole Unix seconds and now is read before the call, so rounding and the
    // time in between can shift the difference from 3600; two seconds allow for both.
    EXPECT_NEAR(static_cast<double>(n.due - engine::NotificationProvider::UnixSeconds(now)), 3600.0,
                2.0);
    EXPECT_EQ(n.title, "The pond misses you");
    EXPECT_EQ(n.subtitle, "Stage 4");
    EXPECT_EQ(n.body, "The moon is waiting.");
    EXPECT_EQ(n.userInfoText.at("string"), "OK");
    EXPECT_EQ(n.userInfoNumbers.at("number"), 3);
    facade->CancelLocalNotifications();
    EXPECT_TRUE(notifications->Scheduled().empty());
}

TEST_F(FacadeServices, ASecondInitializationShowsTheAlert) {
    fixture.Frames(1);
    EXPECT_TRUE(notifications->alerts.empty());
    // Start has already initialized the module in the frame above, without an alert, so this call
    // is the second. The alert is compared letter for letter, title and spelling included.
    facade->NotificationInit();
    EXPECT_EQ(notifications->alerts,
              (std::vector<std::string>{
                  "Already Initialized: Notification module is already initalized."}));
}

}  // namespace
