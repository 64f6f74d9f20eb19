#pragma once
// DesktopNotifications: local notifications on a desktop, shown through the desktop's
// notification service (libnotify over the session's D-Bus). The schedule and the badge are
// kept in the data folder's SCHEDULE_FILE, rewritten atomically on every change, so they outlive
// the run: what falls due while the game is closed is shown at the next start, once, marked
// late. The native alert is a message box of ours (none in a headless run: the alert is logged).
//
// Without a session bus or a notification service the module still keeps its schedule: one
// logged line says notifications will not be seen, and due ones pass unseen.

#include <functional>
#include <string>
#include <vector>

#include "engine/services/NotificationProvider.h"

namespace engine {

class DesktopNotifications final : public NotificationProvider {
public:
    static constexpr const char* SCHEDULE_FILE = "notifications.json";
    static constexpr const char* APPLICATION_NAME = "Lilyvault";
    // Said in the body of a notification shown after its time.
    static constexpr const char* LATE_MARK = "(late: due while the game was closed)";

    struct Options {
        std::string dataFolder;
        // The clock due times are measured on (tests move it).
        std::function<Clock::time_point()> now;
        // Whether alerts may open a message box (a window run) or only go to the log.
        bool alertBoxes = true;
    };

    explicit DesktopNotifications(Options options);
    ~DesktopNotifications() override;

    bool IsInitialized() const override { return initialized_; }
    void Initialize() override;
    int ApplicationBadge() const override { return badge_; }
    int Schedule(LocalNotification notification) override;
    void CancelAll() override;
    std::vector<LocalNotification> Scheduled() const override { return scheduled_; }
    void ShowAlert(const std::string& title, const std::string& message) override;
    void Tick(float realDeltaSeconds) override;

    // Whether a notification service answered at Initialize.
    bool ServiceReachable() const { return reachable_; }
    // Notifications shown so far this run, by the service or unseen (tests read it).
    int Shown() const { return shown_; }
    // The last alert, "TITLE: MESSAGE".
    const std::string& LastAlert() const { return lastAlert_; }
    // Sets the application's badge (kept with the schedule).
    void SetApplicationBadge(int badge);

    // The schedule file's text for `scheduled` and `badge`.
    static std::string ScheduleText(const std::vector<LocalNotification>& scheduled, int badge,
                                    int nextId);

private:
    void Load();
    void Save();
    // Shows every notification due at `now`; `late` marks them.
    void ShowDue(std::int64_t now, bool late);
    void Show(const LocalNotification& notification, bool late);

    Options options_;
    std::string path_;
    bool initialized_ = false;
    bool reachable_ = false;
    std::vector<LocalNotification> scheduled_;
    int badge_ = 0;
    int nextId_ = 1;
    int shown_ = 0;
    std::string lastAlert_;
};

}  // namespace engine
