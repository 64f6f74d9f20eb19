#pragma once
// One running game per data folder. Two games writing the same save would each overwrite the
// other's progress, so the app holds an advisory lock on "<data folder>/lilyvault.lock" for the
// whole run; a second game on the same folder cannot take it and stops before it reads anything.
// The lock goes with the process, however it ends (even SIGKILL), and the file stays.

#include <memory>
#include <string>

namespace engine {

inline constexpr const char* INSTANCE_LOCK_FILE_NAME = "lilyvault.lock";

class InstanceLock {
    struct Key {};

public:
    enum class Result {
        Held,       // this process now owns the folder
        Taken,      // another running game holds it
        Unlockable  // the lock file cannot be made or locked (a read-only folder, say)
    };

    // Takes the lock of `folder`. Unless Held, `error` is one sentence for the player: who holds
    // the folder (its process id, when the holder wrote it) or what went wrong.
    static std::unique_ptr<InstanceLock> Acquire(const std::string& folder, Result& result,
                                                 std::string& error);

    InstanceLock(Key, int fd);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    int fd_;
};

}  // namespace engine
