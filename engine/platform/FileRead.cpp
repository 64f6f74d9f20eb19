#include "engine/platform/FileRead.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/FileFaults_internal.h"

namespace engine {
namespace {

using filefaults::Call;

// A failed open or read is tried this many times in all, with these pauses between: a busy or
// briefly failing disk (EIO, EMFILE, EINTR) often recovers within a fraction of a second.
constexpr int READ_ATTEMPTS = 3;
constexpr std::chrono::milliseconds RETRY_PAUSES[READ_ATTEMPTS - 1] = {
    std::chrono::milliseconds(20), std::chrono::milliseconds(100)};

std::string Because(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool Fails(Call call, const std::string& path, int result) {
    return filefaults::Inject(call, path) != 0 || result < 0;
}

// One attempt. Unreadable results may be tried again; the others are final.
SmallFile ReadOnce(const std::string& path, std::size_t maxBytes) {
    SmallFile file;
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer for ever.
    int fd = -1;
    if (filefaults::Inject(Call::Open, path) == 0)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        file.status = errno == ENOENT ? SmallFile::Status::Missing : SmallFile::Status::Unreadable;
        file.reason = Because("cannot open it");
        return file;
    }
    struct stat info {};
    if (Fails(Call::Inspect, path, ::fstat(fd, &info))) {
        file.status = SmallFile::Status::Unreadable;
        file.reason = Because("cannot inspect it");
    } else if (!S_ISREG(info.st_mode)) {
        file.status = SmallFile::Status::NotAFile;
        file.reason = std::string("it is ") + KindOfFile(info.st_mode) + ", not a file";
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        file.status = SmallFile::Status::TooLarge;
        file.reason = "it is " + std::to_string(info.st_size) + " bytes, more than the " +
                      std::to_string(maxBytes) + " it can be";
    } else {
        file.status = SmallFile::Status::Read;
        // The size is a hint: the file may change while it is read, and never past the cap.
        file.bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (true) {
            if (done == file.bytes.size()) {
                if (file.bytes.size() > maxBytes) break;
                file.bytes.resize(file.bytes.size() + 1 + file.bytes.size() / 2);
            }
            const ssize_t got =
                filefaults::Inject(Call::Read, path) != 0
                    ? -1
                    : ::read(fd, file.bytes.data() + done, file.bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                file.status = SmallFile::Status::Unreadable;
                file.reason = Because("cannot read it");
                break;
            }
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        if (file.status == SmallFile::Status::Read && done > maxBytes) {
            file.status = SmallFile::Status::TooLarge;
            file.reason = "it grew past the " + std::to_string(maxBytes) + " bytes it can be";
        }
        file.bytes.resize(file.status == SmallFile::Status::Read ? done : 0);
    }
    ::close(fd);
    return file;
}

}  // namespace

const char* KindOfFile(unsigned mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a file";
}

SmallFile ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    SmallFile file;
    for (int attempt = 0; attempt < READ_ATTEMPTS; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(RETRY_PAUSES[attempt - 1]);
        file = ReadOnce(path, maxBytes);
        if (file.status != SmallFile::Status::Unreadable) break;
    }
    return file;
}

}  // namespace engine
