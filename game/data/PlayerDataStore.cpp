/*
 * Loads and saves the player's progress, with the byte layout left to PlayerDataFormat and the
 * replacing of the file to WriteFileAtomic. The path-level read and write functions return their
 * failures as text; LoadPlayerData and SavePlayerData wrap them, log that text and decide what
 * happens next. Loading ends in one of two ways: the file's content, or defaults with a single
 * skin after an unreadable file has been renamed out of the way where possible.
 */
#include "game/data/PlayerDataStore.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/assets/Archive.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "game/data/PlayerDataFormat.h"

namespace {

// Call it directly after the failing system call, before anything else can change errno.
std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// `error` must come in empty: whether it is still empty at the end decides between bytes and
// nullopt. The failure branches do not return early, so they all reach the close.
std::optional<std::vector<std::uint8_t>> ReadWhole(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason("cannot open it");
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    // Inspects the open descriptor rather than the path, so the checks apply to the very file that
    // is read.
    if (::fstat(fd, &info) != 0) {
        error = Reason("cannot inspect it");
    } else if (!S_ISREG(info.st_mode)) {
        error = "it is not a file";
    } else if (static_cast<std::uint64_t>(info.st_size) > MAX_SAVE_BYTES) {
        // The limit itself is allowed: 1048576 bytes pass, one more is refused before any memory
        // is reserved.
        error = "it is " + std::to_string(info.st_size) + " bytes, more than a save can be";
    } else {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
            // A signal interrupted the read before it delivered data; try again.
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) {
                error = Reason("cannot read it");
                break;
            }
            // End of file before the expected size. Without this the loop would not end, as `done`
            // would stop growing.
            if (count == 0) {
                error = "it shrank while being read";
                break;
            }
            done += static_cast<std::size_t>(count);
        }
    }
    ::close(fd);
    if (!error.empty()) return std::nullopt;
    return bytes;
}

// "<path>.bad-20250131T235959Z", with "-2", "-3"... when that name is taken.
std::string AsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".bad-" + stamp;
    std::string name = base;
    struct stat info {};
    // lstat does not follow links, so a dangling link also counts as a taken name. A second bad
    // file in the same second gets "-2", a third "-3".
    for (int n = 2; ::lstat(name.c_str(), &info) == 0; ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

SkinData DefaultFirstRunSkin() {
    return SkinData{0, std::string(FIRST_RUN_SKIN), false};
}

}  // namespace

std::string SavePath(const std::string& dataFolder) {
    return dataFolder + SAVE_FILE_NAME;
}

std::optional<PlayerData> ReadPlayerDataFile(const std::string& path, std::string& error) {
    std::string reason;
    std::optional<std::vector<std::uint8_t>> bytes = ReadWhole(path, reason);
    std::optional<PlayerData> data;
    // Reading and decoding share `reason`, so the message below fits whichever step failed.
    if (bytes) data = DecodePlayerData(*bytes, reason);
    if (!data) error = "save file '" + path + "' cannot be read: " + reason;
    return data;
}

bool WritePlayerDataFile(const std::string& path, const PlayerData& data, std::string& error) {
    std::string reason;
    const std::optional<std::vector<std::uint8_t>> bytes = EncodePlayerData(data, reason);
    if (!bytes) {
        error = "save file '" + path + "' was not written: " + reason;
        return false;
    }
    const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!engine::WriteFileAtomic(path, view, reason)) {
        error = "save file '" + path + "' was not written: " + reason;
        return false;
    }
    return true;
}

LoadedPlayerData LoadPlayerData(const std::string& savePath,
                                const FirstRunSkinSource& firstRunSkin) {
    LoadedPlayerData loaded;
    struct stat info {};
    // Only ENOENT means there is no save. Other failures, such as a denied folder, go on to the
    // read so that they are logged instead of passing as a first run.
    const bool exists = ::lstat(savePath.c_str(), &info) == 0 || errno != ENOENT;
    if (exists) {
        std::string error;
        if (std::optional<PlayerData> data = ReadPlayerDataFile(savePath, error)) {
            loaded.currStage = data->currStage;
            loaded.currCoin = data->currCoin;
            loaded.currSkinData = ConvertTempSkinDataToSkinData(data->currSkinData);
            loaded.fromFile = true;
            // A readable save is taken as it stands, even with an empty skin list; the first-run
            // skin is not added.
            return loaded;
        }
        // Keep the player's file for recovery, out of the way of the next save.
        const std::string aside = AsideName(savePath);
        // The new name only extends the old path, so the file stays in its folder and no data is
        // copied.
        if (std::rename(savePath.c_str(), aside.c_str()) == 0) {
            engine::LogError("%s; moved it to '%s' and starting as a first run", error.c_str(),
                             aside.c_str());
        } else {
            engine::LogError("%s, and it cannot be moved aside (%s); starting as a first run",
                             error.c_str(), std::strerror(errno));
        }
    }
    // An empty source and one that returns null both end in the built-in skin, so the first-run
    // list holds exactly one non-null skin.
    std::shared_ptr<const SkinData> skin = firstRunSkin ? firstRunSkin() : nullptr;
    if (skin == nullptr) {
        engine::LogError("no first-run skin; starting with skin 0 \"%s\"", FIRST_RUN_SKIN);
        skin = std::make_shared<const SkinData>(DefaultFirstRunSkin());
    }
    loaded.currSkinData.push_back(std::move(skin));
    return loaded;
}

bool SavePlayerData(const std::string& savePath, const PlayerData& data) {
    std::string error;
    if (WritePlayerDataFile(savePath, data, error)) return true;
    engine::LogError("%s; the old file is unchanged", error.c_str());
    return false;
}

std::shared_ptr<const SkinData> LoadFirstRunSkin(const std::string& assetsFolder) {
    const std::string path = assetsFolder + "/" + DATA_ARCHIVE;
    std::shared_ptr<const SkinData> skin;
    if (const std::unique_ptr<engine::Archive> archive = engine::Archive::Open(path)) {
        skin = LoadSkinData(*archive, FIRST_RUN_SKIN);
    }
    // Catches both an archive that did not open and a skin that did not load, so callers get a
    // non-null pointer.
    if (skin == nullptr) {
        engine::LogError("first-run skin \"%s\" is missing from '%s'; starting with skin 0",
                         FIRST_RUN_SKIN, path.c_str());
        skin = std::make_shared<const SkinData>(DefaultFirstRunSkin());
    }
    return skin;
}
