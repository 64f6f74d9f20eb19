#include "engine/platform/InstanceLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

// The holder's process id as it wrote it, or empty.
std::string HolderOf(int fd) {
    char text[32] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return {};
    std::string pid(text, static_cast<std::size_t>(got));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) return {};
    return pid;
}

}  // namespace

std::unique_ptr<InstanceLock> InstanceLock::Acquire(const std::string& folder, Result& result,
                                                    std::string& error) {
    const std::string path = folder + "/" + INSTANCE_LOCK_FILE_NAME;
    // O_NOFOLLOW: a link planted in the folder does not move the lock elsewhere.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        result = Result::Unlockable;
        error = "the data folder '" + folder + "' cannot be locked for this game: '" + path +
                "' cannot be opened (" + std::strerror(errno) + ")";
        return nullptr;
    }
    // flock, not fcntl locks: those are per process and would not keep apart two locks taken
    // in one process (the tests do), and are dropped by any close of the file.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        if (code == EWOULDBLOCK) {
            result = Result::Taken;
            const std::string holder = HolderOf(fd);
            error = "Lilyvault is already running on the data folder '" + folder + "'" +
                    (holder.empty() ? std::string() : " (process " + holder + ")") +
                    "; close it first, or give another folder with --data-dir";
        } else {
            result = Result::Unlockable;
            error = "the data folder '" + folder +
                    "' cannot be locked for this game: " + std::strerror(code);
        }
        ::close(fd);
        return nullptr;
    }
    // For the message of a second game; the lock does not depend on it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    result = Result::Held;
    return std::make_unique<InstanceLock>(Key{}, fd);
}

InstanceLock::InstanceLock(Key, int fd) : fd_(fd) {}

InstanceLock::~InstanceLock() {
    ::close(fd_);
}

}  // namespace engine
