#pragma once
// AnalyticsUploader: sends the kept events (AnalyticsLog) to a collector in batches, on a worker
// thread of its own, over HTTPS with libcurl. A batch is a JSON array of up to `batchEvents`
// finished lines, POSTed as application/json; a 2xx answer moves the cursor past it (the file
// "upload-cursor.txt" beside the events, written atomically) and drops parts sent whole. Any
// other answer, or no answer within TIMEOUT_SECONDS, is tried again after a back-off that
// doubles from firstRetrySeconds up to maxRetrySeconds. Nothing is sent twice once the collector
// has said yes, unless the game is killed between that answer and the cursor's write.
//
// The collector comes from the client's settings and must pass SafeWebAddress and be https;
// plain http is taken only for a loopback host (127.0.0.0/8, localhost, [::1]), which is what
// the tests' collector is. Stop (or the destructor) ends the worker within a fraction of a
// second, a request in flight included. Log lines go through the main-thread queue.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

struct UploadPolicy {
    int batchEvents = 50;
    float firstRetrySeconds = 2.0f;
    float maxRetrySeconds = 300.0f;
    // How long the worker sleeps when everything is sent, unless nudged.
    float idleSeconds = 30.0f;
};

class AnalyticsUploader {
public:
    static constexpr long TIMEOUT_SECONDS = 15;
    static constexpr const char* CURSOR_FILE = "upload-cursor.txt";

    // Whether `collector` may receive events; *reason says why not.
    static bool AcceptableCollector(const std::string& collector, std::string* reason);

    // `folder` is the log's; `collector` must be acceptable (else nothing is ever sent).
    AnalyticsUploader(std::string folder, std::string collector, UploadPolicy policy = {});
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    void Start();
    // Ends the worker and waits for it.
    void Stop();
    // New events are there: send them without waiting out the idle time (a back-off stays).
    void Nudge();

    // What the worker has done so far (any thread).
    int BatchesSent() const { return batchesSent_.load(); }
    int FailedTries() const { return failedTries_.load(); }
    int EventsSent() const { return eventsSent_.load(); }

private:
    void Run();
    // Sends one batch if there is one: 1 sent, 0 nothing to send, -1 failed.
    int SendNext();
    bool Post(const std::string& body);
    // Sleeps up to `seconds`, or until nudged or stopped; true unless stopped.
    bool Wait(float seconds, bool wakeOnNudge);

    std::string folder_, collector_;
    UploadPolicy policy_;
    bool acceptable_ = false;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool nudged_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<int> batchesSent_{0}, failedTries_{0}, eventsSent_{0};
};

}  // namespace engine
