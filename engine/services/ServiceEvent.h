#pragma once
// A list of handlers a services provider calls when something happens (an advertisement ended,
// a purchase failed). Subscribing returns a token; unsubscribing with it removes exactly that
// handler. Handlers may subscribe or unsubscribe while the event is being raised: the raise
// works on a copy of the list, and a handler removed meanwhile is not called.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// 0 is never a token. Tokens are unique across every event, so a token kept from a provider that
// has since been replaced removes nothing from the new one.
using EventToken = std::uint32_t;

inline EventToken NextEventToken() {
    static EventToken last = 0;
    return ++last;
}

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        const EventToken token = NextEventToken();
        handlers_.push_back({token, std::move(handler)});
        return token;
    }

    void Unsubscribe(EventToken token) {
        std::erase_if(handlers_, [token](const Entry& entry) { return entry.token == token; });
    }

    std::size_t Count() const { return handlers_.size(); }

    void Raise(Args... args) {
        std::vector<Entry> current = handlers_;
        for (const Entry& entry : current) {
            bool stillSubscribed =
                std::any_of(handlers_.begin(), handlers_.end(),
                            [&](const Entry& e) { return e.token == entry.token; });
            if (stillSubscribed && entry.handler) entry.handler(args...);
        }
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
    };
    std::vector<Entry> handlers_;
};

}  // namespace engine
