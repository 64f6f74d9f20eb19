#pragma once
// PushChannel: how push messages reach the game (Services::Push()). A message says whether the
// player opened the game by tapping its notification, and carries a map of string data.
//
// The channel makes a registration token once per run and raises TokenReceived once with it;
// the token is the channel's business and is never written to a log. Messages and the token
// wait for a subscriber: each Tick raises, on the main thread, what came in since, once someone
// listens (so a message given at start-up is not lost while the game sets itself up).
//
// This class is the channel itself, fed by Deliver (the scripted channel of tests); the desktop
// channel (PushDesktop.h) feeds it from the command line and the data folder's inbox.

#include <deque>
#include <map>
#include <string>

#include "engine/services/ServiceEvent.h"

namespace engine {

class FieldVisitor;

struct PushMessage {
    // True when the player opened the game by tapping the message's notification.
    bool notificationOpened = false;
    std::map<std::string, std::string> data;

    // As a message file holds it: {"notificationOpened": true, "data": {"url": "https://..."}}.
    void Fields(FieldVisitor& fields);
};

class PushChannel {
public:
    PushChannel();
    virtual ~PushChannel() = default;

    // A message as it arrives; raised at a later Tick.
    void Deliver(PushMessage message);
    // Messages waiting for a subscriber.
    std::size_t Pending() const { return pending_.size(); }

    virtual void Tick(float realDeltaSeconds);

    ServiceEvent<const std::string&> TokenReceived;
    ServiceEvent<const PushMessage&> MessageReceived;

protected:
    // The token of this run: random, 32 bytes in hex.
    const std::string& Token() const { return token_; }

private:
    std::string token_;
    bool tokenRaised_ = false;
    std::deque<PushMessage> pending_;
};

}  // namespace engine
