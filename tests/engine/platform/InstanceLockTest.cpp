// One game per data folder: a second process cannot take the folder while the first lives, and
// gets it as soon as the first is gone, however it ended.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/InstanceLock.h"

namespace fs = std::filesystem;

namespace {

using engine::InstanceLock;

class InstanceLockTest : public testing::Test {
protected:
    // mkdtemp fills in the six X characters inside the buffer it is given, so the pattern has to
    // be a writable string. Each test then works in a new folder of its own.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "instance-lock-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string folder;
};

TEST_F(InstanceLockTest, ASecondGameWaitsForTheFirstToBeGoneEvenByAKill) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    // The child reports through the pipe because a failed expectation here would be counted only
    // in its own copy of the test program. It leaves with _exit, so it never goes on to run the
    // parent's checks or TearDown.
    if (first == 0) {
        InstanceLock::Result result;
        std::string error;
        const auto lock = InstanceLock::Acquire(folder, result, error);
        const char held = result == InstanceLock::Result::Held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) _exit(2);
        ::pause();  // until killed
        _exit(0);
    }
    // This read blocks until the child has made its attempt, so the parent's own Acquire below
    // cannot come first.
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    InstanceLock::Result result;
    std::string error;
    EXPECT_EQ(InstanceLock::Acquire(folder, result, error), nullptr);
    EXPECT_EQ(result, InstanceLock::Result::Taken);
    EXPECT_EQ(error, "Lilyvault is already running on the data folder '" + folder + "' (process " +
                         std::to_string(first) +
                         "); close it first, or give another folder with --data-dir");

    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    // SIGKILL lets no cleanup code run in the child, and waitpid returns only once it has ended.
    // The lock must therefore be freed by the death of the process alone.
    const auto lock = InstanceLock::Acquire(folder, result, error);
    EXPECT_NE(lock, nullptr);
    EXPECT_EQ(result, InstanceLock::Result::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(InstanceLockTest, AFolderThatCannotHoldTheLockSaysSo) {
    InstanceLock::Result result;
    std::string error;
    // The subfolder is never created, so nobody can hold its lock. The result must differ from
    // Taken.
    EXPECT_EQ(InstanceLock::Acquire(folder + "/missing", result, error), nullptr);
    EXPECT_EQ(result, InstanceLock::Result::Unlockable);
    EXPECT_NE(error.find("cannot be locked for this game"), std::string::npos) << error;
}

}  // namespace
