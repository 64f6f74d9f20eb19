/*
 * Queues push messages and raises them to subscribers from Tick, along with a token made once in
 * the constructor. Deliver only appends, so handlers run inside Tick, and a token raised in a tick
 * goes out ahead of that tick's messages.
 */
#include "engine/services/PushChannel.h"

#include <random>
#include <utility>

#include "engine/core/Fields.h"

namespace engine {

namespace {

constexpr int TOKEN_BYTES = 32;

std::string MakeToken() {
    std::random_device device;
    static const char HEX[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < TOKEN_BYTES; ++i) {
        // The low byte becomes two digits, high half first: 0xaf gives "af", so 32 bytes make 64
        // characters.
        const unsigned byte = device() & 0xffu;
        token += HEX[byte >> 4];
        token += HEX[byte & 0xf];
    }
    return token;
}

}  // namespace

void PushMessage::Fields(FieldVisitor& f) {
    f.Optional("notificationOpened", notificationOpened);
    f.Optional("data", data);
}

PushChannel::PushChannel() : token_(MakeToken()) {}

void PushChannel::Deliver(PushMessage message) {
    pending_.push_back(std::move(message));
}

void PushChannel::Tick(float /*realDeltaSeconds*/) {
    if (!tokenRaised_ && TokenReceived.Count() > 0) {
        tokenRaised_ = true;
        TokenReceived.Raise(token_);
    }
    while (!pending_.empty() && MessageReceived.Count() > 0) {
        // Taken off the queue before the raise, so a handler may call Deliver; its message goes
        // out later in this same loop.
        const PushMessage message = std::move(pending_.front());
        pending_.pop_front();
        MessageReceived.Raise(message);
    }
}

}  // namespace engine
