#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

std::string Reason(const char* what, const std::string& path) {
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string temp = path + ".tmp";
    // A stale temporary file from an interrupted write is ours to replace; unlinking first also
    // drops a symlink instead of writing through it.
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = Reason("cannot create", temp);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = Reason("cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        error = Reason("cannot flush", temp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = Reason("cannot close", temp);
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = Reason("cannot replace", path);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself lives in the folder; flush it so the new file survives a power cut.
    const std::string folder = FolderOf(path);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        error = Reason("cannot open folder", folder);
        return false;
    }
    // Some file systems cannot flush a folder (EINVAL); the rename is then as durable as it gets.
    const bool flushed = ::fsync(dirFd) == 0 || errno == EINVAL;
    if (!flushed) error = Reason("cannot flush folder", folder);
    ::close(dirFd);
    return flushed;
}

}  // namespace engine
