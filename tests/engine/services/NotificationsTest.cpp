// Local notifications on the desktop: the schedule and the badge kept in the data folder across
// runs, what fell due while the game was closed shown once and marked late, a damaged schedule
// moved aside. With a notification daemon on the session bus (with_notification_daemon.sh runs
// Debian's dunst under dbus-run-session and Xvfb), the notifications are read back from its
// history.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/NotificationDesktop.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using Clock = engine::NotificationProvider::Clock;

class Notifications : public testing::Test {
protected:
    std::unique_ptr<engine::DesktopNotifications> Start() {
        engine::DesktopNotifications::Options options;
        options.dataFolder = temp.path;
        options.now = [this] { return now; };
        options.alertBoxes = false;
        auto module = std::make_unique<engine::DesktopNotifications>(std::move(options));
        module->Initialize();
        return module;
    }
    engine::LocalNotification Note(const std::string& title, int inSeconds, int badge) {
        engine::LocalNotification n;
        n.title = title;
        n.body = "Come back to the pond";
        n.badge = badge;
        n.due = engine::NotificationProvider::UnixSeconds(now) + inSeconds;
        return n;
    }

    testsupport::TempDir temp;
    Clock::time_point now = Clock::from_time_t(1798761600);
};

TEST_F(Notifications, TheScheduleOutlivesTheRunAndWhatFellDueIsShownOnceLate) {
    {
        auto module = Start();
        EXPECT_EQ(module->Schedule(Note("In an hour", 3600, 3)), 1);
        EXPECT_EQ(module->Schedule(Note("In a minute", 60, 1)), 2);
        EXPECT_EQ(module->Scheduled().front().title, "In a minute") << "soonest first";
        now += std::chrono::seconds(61);
        module->Tick(0.016f);
        EXPECT_EQ(module->Shown(), 1);
        EXPECT_EQ(module->ApplicationBadge(), 1);
    }
    // The game closed for two hours: the hour's notification is shown at the start, once.
    now += std::chrono::hours(2);
    {
        auto module = Start();
        EXPECT_EQ(module->Shown(), 1);
        EXPECT_TRUE(module->Scheduled().empty());
        EXPECT_EQ(module->ApplicationBadge(), 3);
    }
    auto again = Start();
    EXPECT_EQ(again->Shown(), 0);
    EXPECT_EQ(again->ApplicationBadge(), 3);
    EXPECT_EQ(again->Schedule(Note("Next", 10, 4)), 3) << "ids go on where they stopped";
}

TEST_F(Notifications, NothingBeforeInitializeAndADamagedScheduleIsMovedAside) {
    engine::DesktopNotifications::Options options;
    options.dataFolder = temp.path;
    options.alertBoxes = false;
    engine::DesktopNotifications idle(options);
    EXPECT_EQ(idle.Schedule(Note("Early", 10, 1)), 0);
    EXPECT_FALSE(fs::exists(fs::path(temp.path) / "notifications.json"));

    testsupport::WriteFile(fs::path(temp.path) / "notifications.json", "{\"badge\": \"many\"");
    auto module = Start();
    EXPECT_TRUE(module->Scheduled().empty());
    EXPECT_TRUE(fs::exists(fs::path(temp.path) / "notifications.json.bad"));
    EXPECT_EQ(module->Schedule(Note("After", 10, 1)), 1);
}

// Only under with_notification_daemon.sh.
std::string Output(const char* command) {
    std::string out;
    if (std::FILE* pipe = popen(command, "r")) {
        std::array<char, 4096> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

TEST_F(Notifications, ADaemonOnTheSessionBusShowsThemAndKeepsThemInItsHistory) {
    if (!std::getenv("LILY_NOTIFICATION_DAEMON")) GTEST_SKIP() << "no notification daemon here";
    {
        auto module = Start();
        ASSERT_TRUE(module->ServiceReachable());
        module->Schedule(Note("Frog time", 30, 1));
        module->Schedule(Note("Moon rising", 600, 2));
        now += std::chrono::seconds(31);
        module->Tick(0.016f);
        EXPECT_EQ(module->Shown(), 1);
    }
    now += std::chrono::hours(1);
    Start();  // the moon's notification, late
    Output("dunstctl close-all");
    const std::string history = Output("dunstctl history");
    EXPECT_NE(history.find("Frog time"), std::string::npos) << history;
    EXPECT_NE(history.find("Moon rising"), std::string::npos) << history;
    EXPECT_NE(history.find(engine::DesktopNotifications::LATE_MARK), std::string::npos) << history;
    EXPECT_NE(history.find("Lilyvault"), std::string::npos) << "the application's name";
}

}  // namespace
