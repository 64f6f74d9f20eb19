#pragma once
// NotificationProvider: the platform's local notifications and native alert
// (Services::Notifications()). Main thread only.
//
// A scheduled notification is kept until it falls due; a Tick while the game runs shows it then,
// and one that fell due while the game was closed is shown once when the module is initialized
// at the next start, marked late. Showing one sets the application's badge to its badge number.
// Nothing works before Initialize.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FieldVisitor;

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string subtitle;
    std::string body;
    std::map<std::string, std::string> userInfoText;
    std::map<std::string, int> userInfoNumbers;
    int badge = 0;
    // When it falls due: seconds since 1970 (UTC).
    std::int64_t due = 0;

    void Fields(FieldVisitor& fields);
};

class NotificationProvider {
public:
    virtual ~NotificationProvider() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the module: the kept schedule is read and what fell due meanwhile is shown late.
    virtual void Initialize() = 0;

    // The badge on the application's icon now.
    virtual int ApplicationBadge() const = 0;
    // Keeps `notification` (its id is given here) to be shown at its due time; returns the id,
    // or 0 when the module is not initialized.
    virtual int Schedule(LocalNotification notification) = 0;
    virtual void CancelAll() = 0;
    // What waits to be shown, soonest first.
    virtual std::vector<LocalNotification> Scheduled() const = 0;

    // A native alert: a message box with its title and message, waiting for the player.
    virtual void ShowAlert(const std::string& title, const std::string& message) = 0;

    virtual void Tick(float realDeltaSeconds) { (void)realDeltaSeconds; }

    using Clock = std::chrono::system_clock;
    static std::int64_t UnixSeconds(Clock::time_point when) {
        return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
    }
};

}  // namespace engine
