/*
 * Feeds the push queue from JSON files: one named at construction, then those found in an inbox
 * folder that Tick polls. Both ways go through ReadMessageFile and Deliver, and the base class
 * raises the messages. A delivered inbox file is removed and a rejected one renamed, which keeps
 * the next poll from taking it again.
 */
#include "engine/services/PushDesktop.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/assets/DataReader.h"
#include "engine/core/Log.h"
#include "engine/platform/FileRead.h"

namespace engine {

namespace fs = std::filesystem;

DesktopPushChannel::DesktopPushChannel(const std::string& messageFile, std::string dataFolder)
    : inbox_((fs::path(dataFolder) / INBOX).string()) {
    // create_directories returns true only when it made the folder, so an inbox that already
    // exists keeps its permissions.
    std::error_code error;
    // The player's own: nobody else drops messages here.
    if (fs::create_directories(inbox_, error)) fs::permissions(inbox_, fs::perms::owner_all, error);
    if (!messageFile.empty()) {
        PushMessage message;
        if (ReadMessageFile(messageFile, message)) Deliver(std::move(message));
    }
}

bool DesktopPushChannel::ReadMessageFile(const std::string& path, PushMessage& message) {
    const SmallFile file = ReadSmallFile(path, MAX_MESSAGE_BYTES);
    std::string error;
    if (file.status != SmallFile::Status::Read) {
        LogWarning("push message %s not read: %s", path.c_str(), file.reason.c_str());
        return false;
    }
    if (!ReadData(file.bytes, path, "push message", message, &error)) {
        LogWarning("push message not read: %s", error.c_str());
        return false;
    }
    return true;
}

void DesktopPushChannel::Tick(float realDeltaSeconds) {
    // NaN, infinite and negative deltas add nothing; a single NaN in the sum would make the
    // comparison below false from then on.
    if (std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f) sincePoll_ += realDeltaSeconds;
    if (sincePoll_ >= POLL_SECONDS) {
        // Set to zero, not reduced by the interval: one frame of 2 s causes one poll, not four.
        sincePoll_ = 0.0f;
        PollInbox();
    }
    // The base runs after the poll, so a message found just now can be raised in this tick.
    PushChannel::Tick(realDeltaSeconds);
}

void DesktopPushChannel::PollInbox() {
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(inbox_, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") || !name.ends_with(".json")) continue;
        // lstat does not follow links, so a symbolic link fails the regular-file test.
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid()) {
            continue;
        }
        // Paths are collected first, so the removing and renaming below do not alter the folder
        // while it is being iterated.
        files.push_back(entry.path());
    }
    // In the order they were named, which is the order a sender numbers them.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        PushMessage message;
        if (ReadMessageFile(path.string(), message)) {
            Deliver(std::move(message));
            fs::remove(path, error);
        } else {
            fs::rename(path, path.string() + ".bad", error);
        }
    }
}

}  // namespace engine
