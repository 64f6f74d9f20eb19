#pragma once
// ServiceEvent: what every services provider raises when something happens (an advertisement
// ended, a purchase failed, a notification was tapped). Subscribing gives a Subscription that
// ends itself when it goes, so a handler never outlives whoever it calls back; ending it after
// the provider has gone is harmless. Handlers may subscribe or end subscriptions while the
// event is being raised: the raise works on a copy of the list, and a handler ended meanwhile
// is not called.
//
// Raise is for the main thread. A provider's worker thread hands its report over with Post,
// which queues the raise on the services' main-thread queue (Services::MainThread), flushed
// once a frame; an event gone by then raises nothing.
//
//   engine::Subscription closed = ads.InterstitialAdCompleted.Subscribe(
//       [this](const std::string& network, const std::string&) { ... });
//   closed = {};  // or let it go out of scope: the handler is called no more

#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/services/MainThreadQueue.h"

namespace engine {

namespace detail {
// What a Subscription reaches its event through.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Remove(std::uint64_t token) = 0;
};
}  // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, std::uint64_t token)
        : core_(std::move(core)), token_(token) {}
    ~Subscription() { End(); }
    Subscription(Subscription&& other) noexcept
        : core_(std::move(other.core_)), token_(std::exchange(other.token_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            End();
            core_ = std::move(other.core_);
            token_ = std::exchange(other.token_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // The handler is called no more. Safe to repeat, and after the event has gone.
    void End() {
        if (const std::shared_ptr<detail::EventCore> core = core_.lock()) core->Remove(token_);
        core_.reset();
        token_ = 0;
    }
    // Whether the handler is still subscribed to a living event.
    bool Active() const { return token_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCore> core_;
    std::uint64_t token_ = 0;
};

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    ServiceEvent() = default;
    ServiceEvent(const ServiceEvent&) = delete;
    ServiceEvent& operator=(const ServiceEvent&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const std::uint64_t token = ++core_->lastToken;
        core_->handlers.push_back({token, std::move(handler)});
        return Subscription(core_, token);
    }

    std::size_t Count() const { return core_->handlers.size(); }

    // Main thread only.
    void Raise(Args... args) {
        // A handler may take the provider, and this event with it, down.
        const std::shared_ptr<Core> keep = core_;
        keep->Raise(args...);
    }

    // Any thread: the raise happens on the main thread at the next flush of the queue, with
    // copies of the arguments.
    void Post(Args... args) {
        std::weak_ptr<Core> weak = core_;
        MainThreadQueue::Main().Post(
            [weak = std::move(weak),
             values = std::make_tuple(std::decay_t<Args>(std::forward<Args>(args))...)] {
                if (const std::shared_ptr<Core> core = weak.lock()) {
                    std::apply([&core](const auto&... v) { core->Raise(v...); }, values);
                }
            });
    }

private:
    struct Entry {
        std::uint64_t token;
        Handler handler;
    };
    struct Core final : detail::EventCore {
        std::vector<Entry> handlers;
        std::uint64_t lastToken = 0;

        void Remove(std::uint64_t token) override {
            std::erase_if(handlers, [token](const Entry& entry) { return entry.token == token; });
        }
        bool Has(std::uint64_t token) const {
            for (const Entry& entry : handlers)
                if (entry.token == token) return true;
            return false;
        }
        template <class... Values>
        void Raise(const Values&... values) {
            const std::vector<Entry> current = handlers;
            for (const Entry& entry : current) {
                if (entry.handler && Has(entry.token)) entry.handler(values...);
            }
        }
    };
    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace engine
