/*
 * Keeps a schedule of notifications sorted by due time, mirrors it to a JSON file and hands due
 * ones to libnotify. Initialize must come first: it loads the file, probes the notification
 * service and shows what is overdue. From then on Tick compares the front of the schedule with the
 * clock, and ShowDue takes the due entries out, saves and passes them to Show. The id counter and
 * the badge travel in the same file as the schedule.
 */
#include "engine/services/NotificationDesktop.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/assets/DataReader.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Notice.h"
#include "engine/services/JsonText.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Many more than any game schedules; a larger file is not ours.
constexpr std::size_t MAX_SCHEDULE_BYTES = 1024 * 1024;
// Schedule refuses a new entry at this count, and Load cuts a longer file down to it.
constexpr std::size_t MAX_SCHEDULED = 64;

// The schedule file as it is read.
struct ScheduleData {
    int badge = 0;
    int nextId = 1;
    std::vector<LocalNotification> notifications;
    void Fields(FieldVisitor& f) {
        f.Optional("badge", badge);
        f.Optional("nextId", nextId);
        f.Optional("notifications", notifications);
    }
};

// The two overloads let AppendMap write both the text map and the number map.
void AppendValue(std::string& out, const std::string& value) {
    jsontext::AppendString(out, value);
}
void AppendValue(std::string& out, int value) {
    out += std::to_string(value);
}

template <typename Value>
void AppendMap(std::string& out, const std::map<std::string, Value>& map) {
    out += '{';
    bool first = true;
    for (const auto& [key, value] : map) {
        if (!first) out += ',';
        first = false;
        jsontext::AppendString(out, key);
        out += ':';
        AppendValue(out, value);
    }
    out += '}';
}

}  // namespace

// One routine serves both directions: `dueText` starts from the current `due`, and only a reading
// visitor has it parsed back into the number.
void LocalNotification::Fields(FieldVisitor& f) {
    f.Field("id", id);
    f.Optional("title", title);
    f.Optional("subtitle", subtitle);
    f.Optional("body", body);
    f.Optional("userInfoText", userInfoText);
    f.Optional("userInfoNumbers", userInfoNumbers);
    f.Optional("badge", badge);
    // Seconds since 1970 pass an int's range in 2038: kept as text.
    std::string dueText = std::to_string(due);
    f.Field("due", dueText);
    if (f.IsReading()) {
        try {
            std::size_t used = 0;
            // stoll stops at the first character that is not part of the number, so "12x" gives 12
            // with `used` 2 of 3 and is refused. Text without digits or beyond the range throws
            // instead, and ends in the same message.
            due = std::stoll(dueText, &used);
            if (used != dueText.size()) f.Invalid("due", "should be whole seconds");
        } catch (const std::exception&) {
            f.Invalid("due", "should be whole seconds");
        }
    }
}

DesktopNotifications::DesktopNotifications(Options options)
    : options_(std::move(options)),
      path_((fs::path(options_.dataFolder) / SCHEDULE_FILE).string()) {
    if (!options_.now) options_.now = [] { return Clock::now(); };
}

DesktopNotifications::~DesktopNotifications() {
    // libnotify is global to the process, so it is shut down only if this object was initialized
    // and the library is still up.
    if (initialized_ && notify_is_initted()) notify_uninit();
}

// The keys written here must stay the ones LocalNotification::Fields and ScheduleData::Fields
// read. `due` is quoted because Fields reads it as text.
std::string DesktopNotifications::ScheduleText(const std::vector<LocalNotification>& scheduled,
                                               int badge, int nextId) {
    std::string text = "{\"badge\":" + std::to_string(badge) +
                       ",\"nextId\":" + std::to_string(nextId) + ",\"notifications\":[";
    for (std::size_t i = 0; i < scheduled.size(); ++i) {
        const LocalNotification& n = scheduled[i];
        text += i ? ",\n" : "\n";
        text += "{\"id\":" + std::to_string(n.id) + ",\"title\":";
        jsontext::AppendString(text, n.title);
        text += ",\"subtitle\":";
        jsontext::AppendString(text, n.subtitle);
        text += ",\"body\":";
        jsontext::AppendString(text, n.body);
        text += ",\"userInfoText\":";
        AppendMap(text, n.userInfoText);
        text += ",\"userInfoNumbers\":";
        AppendMap(text, n.userInfoNumbers);
        text +=
            ",\"badge\":" + std::to_string(n.badge) + ",\"due\":\"" + std::to_string(n.due) + "\"}";
    }
    text += "]}\n";
    return text;
}

// A missing file is a normal first start. In each case that returns early the members stay as they
// were, so the run goes on with the schedule it has.
void DesktopNotifications::Load() {
    const SmallFile file = ReadSmallFile(path_, MAX_SCHEDULE_BYTES);
    if (file.status == SmallFile::Status::Missing) return;
    ScheduleData data;
    std::string error;
    if (file.status != SmallFile::Status::Read) {
        LogWarning("notifications: %s not read (%s); starting without a schedule", path_.c_str(),
                   file.reason.c_str());
        return;
    }
    if (!ReadData(file.bytes, path_, "notification schedule", data, &error)) {
        // Kept for a look, never read again: the next save starts a new schedule.
        std::error_code ignored;
        fs::rename(path_, path_ + ".bad", ignored);
        LogWarning("notifications: %s; moved aside as %s.bad", error.c_str(), SCHEDULE_FILE);
        return;
    }
    badge_ = std::max(data.badge, 0);
    scheduled_ = std::move(data.notifications);
    // Save writes the soonest first, so cutting the tail of such a file drops the latest ones.
    if (scheduled_.size() > MAX_SCHEDULED) scheduled_.resize(MAX_SCHEDULED);
    // The counter must end above each kept id, whatever the file says: with nextId 3 and a
    // notification of id 7, the next one gets 8.
    nextId_ = std::max(data.nextId, 1);
    for (const LocalNotification& n : scheduled_)
        nextId_ = std::max(nextId_, n.id + 1);
}

void DesktopNotifications::Save() {
    std::string error;
    if (!WriteFileAtomic(path_, ScheduleText(scheduled_, badge_, nextId_), error))
        LogWarning("notifications: %s", error.c_str());
}

void DesktopNotifications::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    // Read before the service is probed, so the schedule is kept even when nothing can be shown.
    Load();
    reachable_ = false;
    if (notify_init(APPLICATION_NAME)) {
        char* name = nullptr;
        // notify_init can succeed with no service running; asking for the server's details needs
        // an answer from one. The name is allocated for the caller, hence the g_free, which
        // accepts null.
        reachable_ = notify_get_server_info(&name, nullptr, nullptr, nullptr);
        g_free(name);
    }
    if (!reachable_) {
        LogInfo(
            "notifications: no desktop notification service (no session bus?); "
            "notifications are kept but not seen");
    }
    // Whatever is due at this moment fell due before the module was started, so it is marked late.
    ShowDue(NotificationProvider::UnixSeconds(options_.now()), true);
}

int DesktopNotifications::Schedule(LocalNotification notification) {
    if (!initialized_) return 0;
    if (scheduled_.size() >= MAX_SCHEDULED) {
        LogWarning("notifications: %zu already scheduled; this one is not kept", MAX_SCHEDULED);
        return 0;
    }
    notification.id = nextId_++;
    // Copied out now, because `notification` is moved into the schedule before the return.
    const int id = notification.id;
    // Soonest first; equal times keep the order they were made in.
    const auto at = std::upper_bound(
        scheduled_.begin(), scheduled_.end(), notification,
        [](const LocalNotification& a, const LocalNotification& b) { return a.due < b.due; });
    scheduled_.insert(at, std::move(notification));
    Save();
    return id;
}

void DesktopNotifications::CancelAll() {
    if (!initialized_) return;
    scheduled_.clear();
    Save();
}

void DesktopNotifications::SetApplicationBadge(int badge) {
    badge_ = std::max(badge, 0);
    Save();
}

void DesktopNotifications::ShowAlert(const std::string& title, const std::string& message) {
    lastAlert_ = title + ": " + message;
    LogInfo("alert: %s", lastAlert_.c_str());
    if (options_.alertBoxes) ShowAlertBox(title, message);
}

void DesktopNotifications::Tick(float /*realDeltaSeconds*/) {
    if (initialized_ && !scheduled_.empty())
        ShowDue(NotificationProvider::UnixSeconds(options_.now()), false);
}

// Moves the due entries from the front of the schedule to a local list, stopping at the first that
// is still ahead. An entry due exactly at `now` counts as due.
void DesktopNotifications::ShowDue(std::int64_t now, bool late) {
    std::vector<LocalNotification> due;
    while (!scheduled_.empty() && scheduled_.front().due <= now) {
        due.push_back(std::move(scheduled_.front()));
        scheduled_.erase(scheduled_.begin());
    }
    // Without this return the file would be rewritten at every Tick that has something scheduled.
    if (due.empty()) return;
    // When several fall due together the latest one's badge stands: badges 1, 2 and 5 leave 5.
    badge_ = due.back().badge;
    // Out of the file before they are shown: a crash in between loses one rather than showing
    // it again at every start.
    Save();
    for (const LocalNotification& notification : due)
        Show(notification, late);
}

void DesktopNotifications::Show(const LocalNotification& n, bool late) {
    // Counted before the service is looked at, so notifications that pass unseen are included.
    ++shown_;
    if (!reachable_) return;
    // A libnotify notification has a summary and a body but no subtitle, so the subtitle becomes
    // the body's first line.
    std::string body = n.subtitle.empty() ? n.body : n.subtitle + "\n" + n.body;
    // With an empty body the mark stands alone, without a blank line above it.
    if (late) body += std::string(body.empty() ? "" : "\n") + LATE_MARK;
    NotifyNotification* shown = notify_notification_new(n.title.c_str(), body.c_str(), nullptr);
    notify_notification_set_app_name(shown, APPLICATION_NAME);
    GError* error = nullptr;
    if (!notify_notification_show(shown, &error)) {
        LogWarning("notifications: '%s' not shown: %s", n.title.c_str(),
                   error ? error->message : "no reason given");
        if (error) g_error_free(error);
    }
    // notify_notification_new gave us a reference; dropping ours does not close the notification
    // on the desktop.
    g_object_unref(G_OBJECT(shown));
}

}  // namespace engine
