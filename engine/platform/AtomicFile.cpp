#include "engine/platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/FileFaults_internal.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/FileRecovery.h"

namespace engine {
namespace {

using filefaults::Call;

constexpr const char* TEMP_MARK = ".tmp-";

std::string Reason(const char* what, const std::string& path) {
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// "<path>.tmp-<pid>-<n>": unique among this process's writes, and the process id keeps two
// processes apart.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + TEMP_MARK + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

// Removes "<path>.tmp-<pid>-<n>" and "<path>.bak.tmp-<pid>-<n>" files whose writer process is
// gone: a write killed half-way leaves one.
void SweepDeadTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    const std::string prefixes[] = {name + TEMP_MARK, BackupPath(name) + TEMP_MARK};
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        for (const std::string& prefix : prefixes) {
            if (!entry.starts_with(prefix)) continue;
            char* stop = nullptr;
            const long pid = std::strtol(entry.c_str() + prefix.size(), &stop, 10);
            if (pid <= 0 || pid > INT_MAX || *stop != '-' || pid == ::getpid()) continue;
            if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                ::unlink((folder / entry).c_str());
        }
    }
}

bool WriteAll(int fd, std::string_view bytes, const std::string& temp) {
    while (!bytes.empty()) {
        if (filefaults::Inject(Call::Write, temp) != 0) return false;
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file the bytes should land in: `path`, or the target of the symbolic link `path` is.
// Empty with `error` set when that is no place for a file.
std::string Destination(const std::string& path, std::string& error) {
    struct stat info {};
    std::string target = path;
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) == nullptr) {
            error = Reason("cannot follow the symbolic link", path);
            return {};
        }
        target = resolved;
    }
    if (::stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = "'" + target + "' is " + KindOfFile(info.st_mode) + ", not a file";
            return {};
        }
    } else if (errno != ENOENT) {
        error = Reason("cannot inspect", target);
        return {};
    }
    return target;
}

// A second name for the file about to be replaced, made before the rename takes the name away:
// a hard link, so no copy. Empty when the file system cannot, or there is no file yet.
std::string LinkForBackup(const std::string& target) {
    const std::string temp = TemporaryName(BackupPath(target));
    return ::link(target.c_str(), temp.c_str()) == 0 ? temp : std::string();
}

}  // namespace

WriteOutcome WriteFileAtomic(const std::string& path, std::string_view bytes,
                             const AtomicWriteOptions& options, std::string& error) {
    const std::string target = Destination(path, error);
    if (target.empty()) return WriteOutcome::NotWritten;
    SweepDeadTemporaries(target);

    std::string temp;
    int fd = -1;
    // A name taken by a file left from an earlier process of the same id: take the next one.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TemporaryName(target);
        if (filefaults::Inject(Call::Open, temp) == 0)
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = Reason("cannot create", temp);
        return WriteOutcome::NotWritten;
    }
    bool ok = WriteAll(fd, bytes, temp);
    if (!ok) error = Reason("cannot write", temp);
    if (ok && (filefaults::Inject(Call::Flush, temp) != 0 || ::fsync(fd) != 0)) {
        error = Reason("cannot flush", temp);
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        error = Reason("cannot close", temp);
        ok = false;
    }
    const std::string backup = ok && options.keepBackup ? LinkForBackup(target) : std::string();
    if (ok && (filefaults::Inject(Call::Rename, target) != 0 ||
               std::rename(temp.c_str(), target.c_str()) != 0)) {
        error = Reason("cannot replace", target);
        ok = false;
    }
    // Only a write that happened moves the backup on; a failed one leaves the folder as it was.
    if (!backup.empty() && (!ok || std::rename(backup.c_str(), BackupPath(target).c_str()) != 0))
        ::unlink(backup.c_str());
    if (!ok) {
        ::unlink(temp.c_str());
        return WriteOutcome::NotWritten;
    }
    // The rename itself lives in the folder; flush it so the new file survives a power cut.
    const std::string folder = FolderOf(target);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        error = Reason("cannot open folder", folder);
        return WriteOutcome::NotFlushed;
    }
    // Some file systems cannot flush a folder (EINVAL); the rename is then as durable as it gets.
    const bool flushed =
        (filefaults::Inject(Call::FlushFolder, folder) == 0 && ::fsync(dirFd) == 0) ||
        errno == EINVAL;
    if (!flushed) error = Reason("cannot flush folder", folder);
    ::close(dirFd);
    return flushed ? WriteOutcome::Written : WriteOutcome::NotFlushed;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string& error) {
    return WriteFileAtomic(path, bytes, AtomicWriteOptions{}, error) == WriteOutcome::Written;
}

}  // namespace engine
