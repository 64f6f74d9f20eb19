/*
 * Keeps events as JSON lines in numbered files, called parts, one series for each UTC day. Append
 * asks PartFor for the file, writes the line, then lets DropOldest bring the total back under its
 * limit. Which parts exist is read from the folder each time and not remembered, so files removed
 * in between need no bookkeeping. Open comes before the first Append, and again after DeleteAll,
 * because it makes the folder and cuts off a half-written last line.
 */
#include "engine/services/AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/services/JsonText.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// UTC keeps stamps and file days independent of the player's time zone; gmtime_r fills a local
// buffer instead of one shared between threads.
std::tm UtcOf(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return utc;
}

// Files of other names are passed over when listing, counting and dropping; DeleteAll still
// removes them with the folder.
bool IsPart(const std::string& name) {
    return name.starts_with(AnalyticsLog::FILE_PREFIX) && name.ends_with(AnalyticsLog::FILE_SUFFIX);
}

// A file that is missing or cannot be measured counts as 0, which PartFor takes for a part with
// room.
std::uintmax_t SizeOf(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

}  // namespace

AnalyticsLog::AnalyticsLog(std::string folder) : folder_(std::move(folder)) {}

std::string AnalyticsLog::EventLine(const std::string& name,
                                    std::chrono::system_clock::time_point when) {
    const std::tm utc = UtcOf(when);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()) % 1000;
    char stamp[64];
    // The remainder is negative for times before 1970; adding 1000 keeps the last field within 0
    // to 999, so -1 becomes 999.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>((millis.count() + 1000) % 1000));
    std::string line = "{\"name\":";
    // AppendString writes the quotes around the name itself, so none are added here, unlike for
    // the time.
    jsontext::AppendString(line, name);
    line += ",\"time\":\"";
    line += stamp;
    line += "\"}";
    return line;
}

std::string AnalyticsLog::PartName(std::chrono::system_clock::time_point when, int part) {
    const std::tm utc = UtcOf(when);
    char name[64];
    // Padding with zeros makes text order follow number order: part 2 becomes 002 and sorts before
    // 010. Parts and DropOldest rely on this to tell old from new.
    std::snprintf(name, sizeof name, "%s%04d-%02d-%02d-%03d%s", FILE_PREFIX, utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, part, FILE_SUFFIX);
    return name;
}

std::vector<std::string> AnalyticsLog::Parts() const {
    std::vector<std::string> parts;
    std::error_code error;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        if (IsPart(name) && entry.is_regular_file(error)) parts.push_back(name);
    }
    // The names sort by day, then part.
    std::sort(parts.begin(), parts.end());
    return parts;
}

std::uintmax_t AnalyticsLog::KeptBytes() const {
    std::uintmax_t total = 0;
    for (const std::string& part : Parts())
        total += SizeOf(fs::path(folder_) / part);
    return total;
}

bool AnalyticsLog::Open() {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error || !fs::is_directory(folder_, error)) {
        LogWarning("analytics: cannot make the folder %s; no events are kept", folder_.c_str());
        return false;
    }
    const std::vector<std::string> parts = Parts();
    if (parts.empty()) return true;
    // Only the newest part is ever appended to, so only it can end in a torn line.
    const fs::path newest = fs::path(folder_) / parts.back();
    std::ifstream in(newest, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (bytes.empty() || bytes.back() == '\n') return true;
    // Keeps everything up to and including the last newline. In a file of 120 bytes whose last
    // newline is at index 99, keep is 100 and 20 bytes go; with no newline at all the file is
    // emptied.
    const std::size_t keep = bytes.rfind('\n') == std::string::npos ? 0 : bytes.rfind('\n') + 1;
    fs::resize_file(newest, keep, error);
    LogInfo("analytics: %s ended in a torn line (%zu bytes), left out", newest.string().c_str(),
            bytes.size() - keep);
    // False when the cut failed, so nothing is appended behind the torn line.
    return !error;
}

std::string AnalyticsLog::PartFor(std::chrono::system_clock::time_point when, std::size_t bytes) {
    // Onwards from the day's newest part: an older one that was dropped is never made again, so
    // the names keep the order the events were written in.
    const std::string first = PartName(when, 0);
    // Cutting the three digits and the suffix off part 0 leaves the prefix, the day and the dash,
    // which the day's parts share.
    const std::string day =
        first.substr(0, first.size() - std::string("000").size() - std::string(FILE_SUFFIX).size());
    int part = 0;
    for (const std::string& name : Parts()) {
        if (!name.starts_with(day)) continue;
        // With parts 001 and 002 left after 000 was dropped, this ends at 2, and the next new part
        // is 003.
        part = std::max(part, std::atoi(name.c_str() + day.size()));
    }
    const std::string newest = PartName(when, part);
    const std::uintmax_t size = SizeOf(fs::path(folder_) / newest);
    // An empty or new part takes the line whatever its length, so a line longer than the limit
    // still finds a place.
    return size == 0 || size + bytes <= MAX_PART_BYTES ? newest : PartName(when, part + 1);
}

// With parts of 4, 4 and 4 bytes and a limit of 9, the total of 12 costs the first part, and at 8
// the loop stops. A part that cannot be removed still counts, so the next oldest goes too.
void AnalyticsLog::DropOldest() {
    std::vector<std::string> parts = Parts();
    std::uintmax_t total = KeptBytes();
    // The newest part is the one being written: it stays.
    for (std::size_t i = 0; total > MAX_KEPT_BYTES && i + 1 < parts.size(); ++i) {
        const fs::path path = fs::path(folder_) / parts[i];
        const std::uintmax_t size = SizeOf(path);
        std::error_code error;
        if (fs::remove(path, error)) total -= size;
    }
}

bool AnalyticsLog::Append(const std::string& name, std::chrono::system_clock::time_point when) {
    std::string line = EventLine(name, when);
    // Added before PartFor is asked, so the newline counts towards the part's size.
    line += '\n';
    const std::string path = (fs::path(folder_) / PartFor(when, line.size())).string();
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool written = false;
    if (fd >= 0) {
        // The whole line before anything else is written: a kill can tear this line only,
        // never an earlier one. A short write goes on where it stopped.
        std::size_t done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        written = done == line.size();
        ::close(fd);
    }
    if (!written) {
        // Told once for this log, since otherwise each further event could repeat the warning.
        if (!toldWriteFailure_) {
            toldWriteFailure_ = true;
            LogWarning("analytics: cannot write %s (%s); events are lost", path.c_str(),
                       std::strerror(errno));
        }
        return false;
    }
    // Runs after the write, so the new line counts in the total and its part is the newest, which
    // stays.
    DropOldest();
    return true;
}

bool AnalyticsLog::DeleteAll() {
    std::error_code error;
    // No folder means nothing is kept, which counts as success.
    if (!fs::exists(folder_, error)) return true;
    fs::remove_all(folder_, error);
    if (error) {
        LogWarning("analytics: cannot delete %s: %s", folder_.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace engine
