#pragma once
// DesktopPushChannel: push messages on a desktop, where no push service reaches the game. A
// message comes as a small JSON file (PushMessage::Fields):
//   - given on the command line (--push-message FILE), as a message the player opened the game
//     with (or not, as the file says); read at start;
//   - dropped into the data folder's INBOX while the game runs: each "*.json" file there is read
//     within POLL_SECONDS and removed. Write it under another name and rename it in, so a half-
//     written file is never read. A file that is not a message is renamed "*.json.bad" with one
//     logged line; files of another user are left alone.

#include <string>

#include "engine/services/PushChannel.h"

namespace engine {

class DesktopPushChannel final : public PushChannel {
public:
    static constexpr const char* INBOX = "inbox";
    static constexpr float POLL_SECONDS = 0.5f;
    // A message is a few fields; anything larger is not one.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 64 * 1024;

    // `messageFile`: the command line's message (empty: none); `dataFolder`: where the inbox is.
    DesktopPushChannel(const std::string& messageFile, std::string dataFolder);

    void Tick(float realDeltaSeconds) override;

    // Reads one message file; false, with one logged line naming it, when it is not a message.
    static bool ReadMessageFile(const std::string& path, PushMessage& message);

private:
    void PollInbox();

    std::string inbox_;
    float sincePoll_ = 0.0f;
};

}  // namespace engine
