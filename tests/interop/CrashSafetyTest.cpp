// Saves killed at random points: a writer process saves over and over and is killed with
// SIGKILL after a random delay; every time, the save file must hold either the last save the
// writer finished or the one it was in the middle of, complete, and nothing else. And writers
// that meet on one file on a slow disk: each save lands whole.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "game/data/PlayerDataStore.h"
#include "interop/TempFolder.h"
#include "tests/support/FileFaults.h"

namespace {

constexpr int MIN_SAVES = 1000;
constexpr int MIN_KILLS = 200;

PlayerData Progress(std::int32_t stage) {
    PlayerData data{stage, stage * 3, {}};
    for (int i = 0; i < 28; ++i)
        data.currSkinData.push_back({i, "FrogSkin_" + std::to_string(i), i % 2 == 0});
    return data;
}

// Saves stage first, first + 1, ... for ever, reporting each finished save on `report`.
[[noreturn]] void Writer(const std::string& path, std::int32_t first, int report) {
    for (std::int32_t stage = first;; ++stage) {
        if (!SavePlayerData(path, Progress(stage))) _exit(3);
        if (::write(report, &stage, sizeof stage) != sizeof stage) _exit(4);
    }
}

TEST(CrashSafety, KilledSavesLeaveTheOldOrTheNewFileComplete) {
    TempFolder folder;
    const std::string path = SavePath(folder.path);
    ASSERT_TRUE(SavePlayerData(path, Progress(0)));

    // Kill delays span a few saves, so that kills land at every point of one.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(SavePlayerData(path, Progress(0)));
    const auto saveTime = (std::chrono::steady_clock::now() - start) / 20;
    std::mt19937 random(7);
    std::uniform_int_distribution<long> delayUs(
        0, 3 * std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() + 50);

    std::int32_t confirmed = 0;  // the last save known to be complete
    int saves = 0, kills = 0, midWrite = 0, lost = 0, torn = 0;
    while (saves < MIN_SAVES || kills < MIN_KILLS) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            Writer(path, confirmed + 1, pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        ++kills;
        // A temporary file left behind means this kill caught a save half-way (the next save
        // sweeps it away).
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) {
                ++midWrite;
                break;
            }
        }

        std::int32_t stage = 0;
        while (::read(pipeEnds[0], &stage, sizeof stage) == sizeof stage) {
            confirmed = stage;
            ++saves;
        }
        ::close(pipeEnds[0]);

        std::string error;
        const std::optional<PlayerData> data = ReadPlayerDataFile(path, error);
        if (!data) {
            ++torn;
            ADD_FAILURE() << "after kill " << kills << ": " << error;
            continue;
        }
        // The save in flight may have landed just before the kill.
        if (data->currStage != confirmed && data->currStage != confirmed + 1) {
            ++lost;
            ADD_FAILURE() << "after kill " << kills << ": stage " << data->currStage
                          << " in the file, last finished save " << confirmed;
        }
        EXPECT_EQ(*data, Progress(data->currStage));
        confirmed = data->currStage;
    }
    std::printf(
        "crash safety: %d saves, %d kills (%d in the middle of a write), %d saves lost, %d torn "
        "files\n",
        saves, kills, midWrite, lost, torn);
    EXPECT_GT(midWrite, 0) << "no kill landed inside a save: the test proved nothing";
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(torn, 0);
}

TEST(CrashSafety, WritersMeetingOnOneSaveEachLandWhole) {
    // The game keeps a second instance away (InstanceLock); the file writes must hold even
    // without it, for tools or a file system without locks.
    constexpr int WRITERS = 3;
    constexpr int SAVES_EACH = 150;
    TempFolder folder;
    const std::string path = SavePath(folder.path);
    ASSERT_TRUE(SavePlayerData(path, Progress(0)));

    std::vector<pid_t> writers;
    for (int w = 0; w < WRITERS; ++w) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child != 0) {
            writers.push_back(child);
            continue;
        }
        // A slow disk: every write call waits, so the saves overlap.
        const testsupport::FileFaults slow(
            [](testsupport::FileFaults::Call call, const std::string&) {
                if (call == testsupport::FileFaults::Call::Write) ::usleep(300);
                return 0;
            });
        int failed = 0;
        for (int i = 1; i <= SAVES_EACH; ++i)
            failed += SavePlayerData(path, Progress((w + 1) * 1000 + i)) ? 0 : 1;
        _exit(failed == 0 ? 0 : 3);
    }

    int reads = 0, torn = 0;
    std::string firstProblem;
    auto check = [&] {
        std::string error;
        const std::optional<PlayerData> data = ReadPlayerDataFile(path, error);
        ++reads;
        if (data && *data == Progress(data->currStage)) return;
        if (firstProblem.empty()) firstProblem = data ? "a mixed save" : error;
        ++torn;
    };
    for (int running = WRITERS; running > 0;) {
        check();
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, WNOHANG);
        if (done > 0) {
            --running;
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "a writer's save failed, status " << status;
        }
    }
    check();
    std::printf("writers on one save: %d reads, %d not whole\n", reads, torn);
    EXPECT_EQ(torn, 0) << firstProblem;
    std::string error;
    const std::optional<PlayerData> last = ReadPlayerDataFile(path, error);
    ASSERT_TRUE(last) << error;
    EXPECT_EQ(last->currStage % 1000, SAVES_EACH) << "the file holds some writer's last save";
}

}  // namespace
