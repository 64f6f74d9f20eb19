/*
 * Reads finished event lines from the log's part files, packs them into JSON arrays and POSTs them
 * from one worker thread. Run loops over SendNext, which takes its place from the cursor file and
 * moves it past a batch only after the collector has accepted it. Because that place is on disk, a
 * new uploader on the same folder carries on where the last one stopped. Stop and Nudge reach the
 * worker through flags and a condition variable, and a transfer in progress polls the stop flag as
 * well.
 */
#include "engine/services/AnalyticsUploader.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/WebAddress.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Past this a batch is cut short, whatever batchEvents says.
constexpr std::size_t MAX_BATCH_BYTES = 512 * 1024;

void PostLog(LogLevel level, std::string line) {
    MainThreadQueue::Main().Post([level, line = std::move(line)] {
        if (level == LogLevel::Warning)
            LogWarning("%s", line.c_str());
        else
            LogInfo("%s", line.c_str());
    });
}

struct Cursor {
    std::string part;
    std::uintmax_t offset = 0;
};

// A missing or malformed file gives an empty part name, which sorts before every real one, so
// sending starts at the oldest part.
Cursor ReadCursor(const fs::path& file) {
    Cursor cursor;
    std::ifstream in(file);
    if (!(in >> cursor.part >> cursor.offset)) return {};
    return cursor;
}

std::vector<std::string> PartsIn(const fs::path& folder) {
    std::vector<std::string> parts;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(AnalyticsLog::FILE_PREFIX) &&
            name.ends_with(AnalyticsLog::FILE_SUFFIX))
            parts.push_back(name);
    }
    // The names carry the date and a padded part number, so text order is also age order.
    std::sort(parts.begin(), parts.end());
    return parts;
}

bool IsLoopbackHost(const std::string& address) {
    // SafeWebAddress has put the host in lower case; the parse below only finds it again.
    const std::size_t start = address.find("://");
    if (start == std::string::npos) return false;
    std::string host = address.substr(start + 3);
    host = host.substr(0, host.find_first_of("/?#"));
    // An IPv6 host is full of colons, so it is settled before the port is cut off at the first
    // one.
    if (host.starts_with("[")) return host.starts_with("[::1]");
    host = host.substr(0, host.find(':'));
    // A real address in 127.0.0.0/8, not a name that merely starts like one.
    in_addr ip{};
    return host == "localhost" ||
           (inet_pton(AF_INET, host.c_str(), &ip) == 1 && (ntohl(ip.s_addr) >> 24) == 127);
}

// libcurl fails a transfer whose write callback returns less than it was given, so the whole size
// is claimed although the answer is dropped.
size_t IgnoreBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// A non-zero return makes libcurl abort the transfer, so Stop need not wait out the timeout.
int AbortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool AnalyticsUploader::AcceptableCollector(const std::string& collector, std::string* reason) {
    std::string why;
    const std::optional<std::string> safe = SafeWebAddress(collector, &why);
    if (!safe) {
        if (reason) *reason = why;
        return false;
    }
    if (safe->starts_with("https://")) return true;
    if (IsLoopbackHost(*safe)) return true;
    if (reason) *reason = "plain http to a host that is not this machine";
    return false;
}

AnalyticsUploader::AnalyticsUploader(std::string folder, std::string collector, UploadPolicy policy)
    : folder_(std::move(folder)), collector_(std::move(collector)), policy_(policy) {
    acceptable_ = AcceptableCollector(collector_, nullptr);
    policy_.batchEvents = std::max(policy_.batchEvents, 1);
    InitCurlOnce();
}

AnalyticsUploader::~AnalyticsUploader() {
    Stop();
}

void AnalyticsUploader::Start() {
    if (worker_.joinable() || !acceptable_) return;
    stopping_ = false;
    worker_ = std::thread([this] { Run(); });
}

void AnalyticsUploader::Stop() {
    {
        // Setting the flag under the mutex keeps it from slipping in between the worker's test of
        // the predicate and its sleep, where the notification would be lost.
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AnalyticsUploader::Nudge() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        nudged_ = true;
    }
    wake_.notify_all();
}

bool AnalyticsUploader::Wait(float seconds, bool wakeOnNudge) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_for(lock, std::chrono::duration<float>(seconds),
                   [&] { return stopping_.load() || (wakeOnNudge && nudged_); });
    // Only an idle wait uses up the nudge. One that arrives during a send or a back-off stays set
    // and ends the next idle wait at once.
    if (wakeOnNudge) nudged_ = false;
    return !stopping_;
}

void AnalyticsUploader::Run() {
    float backoff = policy_.firstRetrySeconds;
    while (!stopping_) {
        const int sent = SendNext();
        if (sent > 0) {
            backoff = policy_.firstRetrySeconds;
            continue;
        }
        if (sent < 0) {
            ++failedTries_;
            if (!Wait(backoff, false)) return;
            // With the default policy the waits run 2, 4, 8 and so on to 256, then stay at 300
            // seconds; one accepted batch resets them to 2.
            backoff = std::min(backoff * 2.0f, policy_.maxRetrySeconds);
            continue;
        }
        if (!Wait(policy_.idleSeconds, true)) return;
    }
}

int AnalyticsUploader::SendNext() {
    const fs::path folder(folder_);
    const fs::path cursorFile = folder / CURSOR_FILE;
    Cursor cursor = ReadCursor(cursorFile);
    const std::vector<std::string> parts = PartsIn(folder);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part < cursor.part) continue;
        // Parts before the cursor's are skipped and later ones start at 0, so the cursor still
        // works after its own part has been deleted.
        const std::uintmax_t from = part == cursor.part ? cursor.offset : 0;
        std::ifstream in(folder / part, std::ios::binary);
        if (!in) continue;  // dropped meanwhile
        in.seekg(static_cast<std::streamoff>(from));
        std::string body = "[";
        std::uintmax_t end = from;
        int events = 0;
        std::string line;
        // The size is tested before each read, so a batch can pass MAX_BATCH_BYTES by its last
        // line.
        while (events < policy_.batchEvents && body.size() < MAX_BATCH_BYTES &&
               std::getline(in, line)) {
            // getline reaches the end of the file only when the line break is missing. Leaving end
            // where it was makes the next call read this line again from its start.
            if (in.eof()) break;  // no line break yet: still being written, or torn
            // The extra one is the line break getline removed: a 60-character line read from
            // offset 0 puts end at 61.
            end += line.size() + 1;
            // A line that is not an event (a torn one mended by a newline) is passed over.
            if (line.size() < 2 || line.front() != '{' || line.back() != '}') continue;
            body.append(events ? "," : "").append(line);
            ++events;
        }
        const bool last = i + 1 == parts.size();
        if (events == 0) {
            if (end == from && last) return 0;  // everything sent
            if (end == from) continue;          // this part is done: the next one
        } else {
            body += "]";
            // Returning before the cursor is written means the retry reads the same events again.
            if (!Post(body)) return -1;
            eventsSent_ += events;
            ++batchesSent_;
        }
        std::string error;
        if (!WriteFileAtomic(cursorFile.string(), part + " " + std::to_string(end) + "\n", error))
            PostLog(LogLevel::Warning, "analytics: " + error);
        // A part sent whole, and no longer written to, is not kept.
        std::error_code ignored;
        // If the size cannot be read, file_size returns the largest possible value, so the test
        // fails and the part stays. The last part is spared because the log may still append to
        // it.
        if (!last && end >= fs::file_size(folder / part, ignored))
            fs::remove(folder / part, ignored);
        // With no events, only unusable lines were passed over; the cursor is now beyond them, so
        // the search simply goes on from there.
        return events ? 1 : SendNext();
    }
    return 0;
}

bool AnalyticsUploader::Post(const std::string& body) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, collector_.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying the data, so body has to live until the transfer
    // ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, IgnoreBody);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TIMEOUT_SECONDS);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Only the schemes the rule lets through, on redirects too.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // libcurl calls the progress callback only when NOPROGRESS is off; without this line stopping_
    // would not be polled.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // CURLE_OK says only that an answer arrived: a 404 or 500 gives it too, so the status decides.
    return result == CURLE_OK && status >= 200 && status < 300;
}

}  // namespace engine
