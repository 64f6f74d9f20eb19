#pragma once
// MainThreadQueue: how a services provider's worker thread (a dependency check, an upload)
// hands its results to the main thread. Post from any thread; the frame loop flushes the queue
// once a frame on the main thread (ServicesModule), running the work in the order posted and
// outside the lock, so the work may post again (it runs at the next flush). No event of ours is
// raised off the main thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // The services' queue.
    static MainThreadQueue& Main();

    // Any thread.
    void Post(std::function<void()> work);
    // Main thread: runs what was posted before the call; returns how much ran.
    std::size_t Flush();
    std::size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
