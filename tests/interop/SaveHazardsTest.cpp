// The save file on a sick disk and in odd shapes: read errors that must not cost the player the
// file, special files, sizes no save has, copies to come back to, and values at the int32 edges.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "game/data/PlayerDataFormat.h"
#include "game/data/PlayerDataStore.h"
#include "interop/TempFolder.h"
#include "tests/support/FileFaults.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using testsupport::FileFaults;
using testsupport::LogCapture;
using Call = FileFaults::Call;

// A file that cannot be opened reads as an empty string, so comparing with earlier contents also
// fails when a non-empty save has vanished.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sorted because a directory iterator gives no fixed order; two listings can then be compared as a
// whole. Folders, links and pipes are listed too, but not what lies inside subfolders.
std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The stage number serves as the mark of each save: tests write different stages and tell from the
// loaded one which file it came from. The two skins differ in their trail flag, so comparing whole
// objects covers both values.
PlayerData Progress(std::int32_t stage, std::int32_t coins = 120) {
    return {stage, coins, {{0, "FrogSkin_0", false}, {5, "FrogSkin_5", true}}};
}

// Stands for a first-run skin that cannot be loaded. A load that falls back to a new game then
// logs a line about the skin as well, which matters to tests that count lines.
FirstRunSkinSource NoSkin() {
    return [] { return nullptr; };
}

TEST(SaveHazards, AReadErrorNeverCostsThePlayerTheFile) {
    struct Case {
        const char* what;
        Call call;
        int error;
    };
    // Each case runs twice in its own folder: first with the call failing every time, then with it
    // failing just once.
    const Case cases[] = {
        {"open: permission denied", Call::Open, EACCES},
        {"open: input/output error", Call::Open, EIO},
        {"open: too many open files", Call::Open, EMFILE},
        {"open: interrupted", Call::Open, EINTR},
        {"fstat fails", Call::Inspect, EIO},
        {"read: input/output error", Call::Read, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = SavePath(folder.path);
        ASSERT_TRUE(SavePlayerData(path, Progress(40)));
        // Contents and folder listing are both taken before the fault, because a file moved aside
        // or restored from a copy would show in the listing even if its bytes were right.
        const std::string before = ReadText(path);
        const std::vector<std::string> listing = Listing(folder.path);

        LoadedPlayerData loaded;
        {
            // The count of -1 makes the fault outlast any number of retries. The block must close
            // before the next fault is made: there is one injector, and the destructor of a
            // FileFaults clears it rather than putting an earlier one back.
            const FileFaults fault(c.call, c.error, -1, "playerData.save");
            LogCapture log;
            loaded = LoadPlayerData(path, NoSkin());
            // Exactly one line, so the retries are not reported one by one. Only matching lines
            // are counted, since the skin source gives null and may add a line of its own.
            ASSERT_EQ(log.Count("save file '" + path + "' cannot be read"), 1) << log.Joined();
            EXPECT_TRUE(log.Contains("is not saved")) << log.Joined();
        }
        EXPECT_FALSE(loaded.canSave);
        EXPECT_FALSE(loaded.fromFile);
        // Stage 1 is a new game's stage, not the 40 on disk. With canSave false, that new game
        // does not get to overwrite the real progress.
        EXPECT_EQ(loaded.currStage, 1);
        EXPECT_EQ(ReadText(path), before) << "the save is untouched";
        EXPECT_EQ(Listing(folder.path), listing) << "nothing moved aside, nothing restored";

        // A failure that passes within the retries is no failure.
        const FileFaults once(c.call, c.error, 1, "playerData.save");
        LogCapture log;
        // The single failure is used up by the first matching call, so a retry reaches the real
        // file and brings back stage 40, with nothing logged.
        loaded = LoadPlayerData(path, NoSkin());
        EXPECT_TRUE(loaded.canSave);
        EXPECT_EQ(loaded.currStage, 40);
        EXPECT_TRUE(log.lines.empty()) << log.Joined();
    }
}

TEST(SaveHazards, SpecialFilesAreRefusedWithoutHangingAndSymlinksAreWrittenThrough) {
    // A named pipe or a folder in the save's place: one line, no hang, never written over.
    for (const char* kind : {"named pipe", "folder"}) {
        SCOPED_TRACE(kind);
        TempFolder folder;
        const std::string path = SavePath(folder.path);
        if (std::string(kind) == "folder") {
            fs::create_directory(path);
        } else {
            // Opening a pipe to read normally blocks until something opens it to write. Nothing
            // here does, so a loader that opened it in the plain way would hang the test.
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        LogCapture log;
        const LoadedPlayerData loaded = LoadPlayerData(path, NoSkin());
        EXPECT_FALSE(loaded.canSave);
        ASSERT_EQ(log.lines.size(), 2u) << log.Joined();  // the refusal, then the missing skin
        EXPECT_NE(log.lines[0].find(std::string("it is a ") + kind + ", not a file"),
                  std::string::npos)
            << log.lines[0];
        EXPECT_FALSE(SavePlayerData(path, Progress(3))) << "the writer refuses it too";
        // The sole entry still has the save's name: neither call moved the pipe or folder aside or
        // left a temporary file beside it.
        EXPECT_EQ(Listing(folder.path), std::vector<std::string>{"playerData.save"});
    }

    // A save kept elsewhere through a link: read through it, written through it.
    TempFolder folder;
    const std::string elsewhere = folder / "synced/playerData.save";
    // The folder must exist before the save below is written into it.
    fs::create_directory(folder / "synced");
    ASSERT_TRUE(SavePlayerData(elsewhere, Progress(12)));
    const std::string path = SavePath(folder.path);
    fs::create_symlink(elsewhere, path);
    EXPECT_EQ(LoadPlayerData(path, NoSkin()).currStage, 12);
    ASSERT_TRUE(SavePlayerData(path, Progress(13)));
    // Renaming a new file over the link's own path would replace the link with a plain file, and
    // the copy kept elsewhere would stop being updated.
    EXPECT_TRUE(fs::is_symlink(path)) << "the link stays a link";
    std::string error;
    // Reads the target by its own path, to show that stage 13 arrived there and not just somewhere
    // the link's path can see.
    EXPECT_EQ(ReadPlayerDataFile(elsewhere, error).value().currStage, 13);
    // A link to nowhere is refused rather than guessed at.
    fs::remove(elsewhere);
    LogCapture log;
    // The link itself still exists here, but its target is gone, so the save has no file to be
    // written through to.
    EXPECT_FALSE(SavePlayerData(path, Progress(14)));
    EXPECT_TRUE(log.Contains("cannot follow the symbolic link")) << log.Joined();
}

TEST(SaveHazards, AFileLargerThanASaveIsMovedAsideUnread) {
    TempFolder folder;
    const std::string path = SavePath(folder.path);
    std::ofstream(path) << "x";
    fs::resize_file(path, std::uintmax_t{3} << 30);  // sparse: no disk, 3 GB if read
    LogCapture log;
    const LoadedPlayerData loaded = LoadPlayerData(path, NoSkin());
    // Unlike a read error, this leaves saving allowed: the oversized file has been moved away, so
    // a new save cannot overwrite it.
    EXPECT_TRUE(loaded.canSave);
    EXPECT_TRUE(log.Contains("more than the 1048576 it can be")) << log.Joined();
    EXPECT_FALSE(fs::exists(path));
    ASSERT_EQ(Listing(folder.path).size(), 1u);
    // The kept file still has its full 3221225472 bytes, so it was moved as it was and not cut
    // down to the limit.
    EXPECT_EQ(fs::file_size(folder / Listing(folder.path)[0]), std::uintmax_t{3} << 30);
}

TEST(SaveHazards, AMissingOrDamagedSaveIsReplacedByItsNewestGoodCopy) {
    TempFolder folder;
    const std::string path = SavePath(folder.path);
    ASSERT_TRUE(SavePlayerData(path, Progress(20)));
    // The second save turns the first into the .bak copy: stage 21 is now in the main file and
    // stage 20 in the backup.
    ASSERT_TRUE(SavePlayerData(path, Progress(21)));
    std::string error;
    EXPECT_EQ(ReadPlayerDataFile(path + ".bak", error).value(), Progress(20))
        << "each save keeps the one before";

    // An older game moved a good save aside on a read error; a newer copy is damaged.
    const std::string oldAside = path + ".bad-20240101T000000Z";
    ASSERT_TRUE(SavePlayerData(oldAside, Progress(17)));
    // This copy was written after the .bak, so by write time it would count as the newer one.
    // Setting it an hour back makes the order, newest first: the damaged copy, stage 20, stage 17.
    fs::last_write_time(oldAside, fs::last_write_time(path + ".bak") - std::chrono::hours(1));
    std::ofstream(path + ".bad-20240101T000001Z") << "damaged";
    std::ofstream(path, std::ios::trunc) << "damaged";
    {
        LogCapture log;
        const LoadedPlayerData loaded = LoadPlayerData(path, NoSkin());
        EXPECT_TRUE(loaded.fromFile);
        EXPECT_EQ(loaded.currStage, 20) << "the newest copy that decodes";
        // One line covers the whole recovery, although the main file and the newest copy were both
        // damaged.
        ASSERT_EQ(log.lines.size(), 1u) << log.Joined();
        EXPECT_NE(log.lines[0].find("restored stage 20 from '" + path + ".bak'"), std::string::npos)
            << log.lines[0];
    }
    EXPECT_EQ(ReadPlayerDataFile(path, error).value(), Progress(20)) << "and put back in place";

    // Gone altogether, with only the old moved-aside copy left: that one comes back.
    for (const std::string& name : Listing(folder.path)) {
        // This removes the main file and the .bak as well, so the load below finds no save in
        // place but must still not take it for a first run.
        if (name != fs::path(oldAside).filename()) fs::remove(folder / name);
    }
    LogCapture log;
    EXPECT_EQ(LoadPlayerData(path, NoSkin()).currStage, 17);
    EXPECT_EQ(ReadPlayerDataFile(path, error).value(), Progress(17));
}

TEST(SaveHazards, AFolderThatCannotBeFlushedIsReportedAsWhatHappened) {
    TempFolder folder;
    const std::string path = SavePath(folder.path);
    ASSERT_TRUE(SavePlayerData(path, Progress(5)));
    // With no path part given, the fault applies to every path. It hits the folder flush, the step
    // that makes a finished rename last through a power cut, so the new file is already in place
    // when it fails.
    const FileFaults fault(Call::FlushFolder, EIO);
    LogCapture log;
    EXPECT_TRUE(SavePlayerData(path, Progress(6))) << "the new save is in place";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("was written, but may not survive a power cut"), std::string::npos)
        << log.lines[0];
    // That word belongs to the message for a failed write, where the old file stays. Here it would
    // be false, since stage 6 has replaced stage 5.
    EXPECT_EQ(log.lines[0].find("unchanged"), std::string::npos) << log.lines[0];
    std::string error;
    EXPECT_EQ(ReadPlayerDataFile(path, error).value().currStage, 6);
}

TEST(SaveHazards, StageAndCoinsComeInClampedToTheirRanges) {
    struct Case {
        std::int32_t savedStage, savedCoins, stage, coins;
    };
    // Stages have a floor of 1 and coins a floor of 0; the upper end is INT_MAX for both. For
    // example, 0 and -1 come in as 1 and 0, while 2147483640 is kept exactly.
    const Case cases[] = {
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
        {2147483640, 7, 2147483640, 7},
        {0, -1, 1, 0},
        {INT_MIN, INT_MIN, 1, 0},
        {-5, 10, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "saved stage " << c.savedStage << ", coins " << c.savedCoins);
        TempFolder folder;
        const std::string path = SavePath(folder.path);
        // The writer takes out-of-range values as they are; the limits are applied on loading,
        // which is what lets this test put them in a file.
        ASSERT_TRUE(SavePlayerData(path, Progress(c.savedStage, c.savedCoins)));
        LogCapture log;
        const LoadedPlayerData loaded = LoadPlayerData(path, NoSkin());
        EXPECT_EQ(loaded.currStage, c.stage);
        EXPECT_EQ(loaded.currCoin, c.coins);
        // A load that changes both values still logs one line, and a load that changes neither
        // logs none.
        const bool clamped = c.stage != c.savedStage || c.coins != c.savedCoins;
        EXPECT_EQ(log.lines.size(), clamped ? 1u : 0u) << log.Joined();
    }
    // Additions saturate rather than wrap.
    EXPECT_EQ(ClampStage(std::int64_t{INT_MAX} + 1), INT_MAX);
    // The sum is made in 64 bits, giving 2147483747, and only then limited. The same sum in 32
    // bits would overflow before the clamp saw it.
    EXPECT_EQ(ClampCoins(std::int64_t{INT_MAX} + 100), INT_MAX);
    // 3 - 5 gives -2, which is below the floor of 0.
    EXPECT_EQ(ClampCoins(std::int64_t{3} - 5), 0);
}

}  // namespace
