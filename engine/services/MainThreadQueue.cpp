/*
 * Collects closures under a mutex and runs them in batches on whichever thread calls Flush.
 */
#include "engine/services/MainThreadQueue.h"

#include <utility>

namespace engine {

MainThreadQueue& MainThreadQueue::Main() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Post(std::function<void()> work) {
    // An empty function would throw std::bad_function_call when Flush ran it.
    if (!work) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t MainThreadQueue::Flush() {
    std::vector<std::function<void()>> batch;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (pending_.empty()) return 0;
        // Emptying the list under the lock lets work posted meanwhile wait for the next flush.
        std::swap(pending_, batch);
    }
    for (std::function<void()>& work : batch)
        work();
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

}  // namespace engine
