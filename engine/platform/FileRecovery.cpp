/*
 * Moves a damaged file out of the way and lists the copies that could stand in for it. MoveAside
 * and RecoveryCandidates build names from the same suffixes, so whatever the first creates the
 * second finds again. No state is kept between calls: the names and times in the folder are the
 * whole record.
 */
#include "engine/platform/FileRecovery.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace engine {
namespace {

constexpr const char* BACKUP_SUFFIX = ".bak";
constexpr const char* ASIDE_SUFFIX = ".bad-";

// Renames without replacing: false with EEXIST when `to` is taken.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    // The kernel checks and renames in one step, so no file can appear at `to` in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: check first (one instance owns the folder).
    struct stat info {};
    // lstat, not stat: a dangling link also occupies the name, and the rename below would replace
    // it.
    if (::lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string BackupPath(const std::string& path) {
    return path + BACKUP_SUFFIX;
}

bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ASIDE_SUFFIX + stamp;
    // The first copy of a second gets the bare stamp, later ones "-2" up to "-999".
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(path, name)) {
            aside = name;
            return true;
        }
        // Only a taken name is worth another try; any other error is reported at once.
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return false;
        }
    }
    error = "a thousand damaged copies of it are there already";
    return false;
}

std::vector<std::string> RecoveryCandidates(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const std::string name = file.filename().string();
    std::vector<std::pair<std::timespec, std::string>> found;
    std::error_code error;
    // The error_code overloads end the loop on a failing folder instead of throwing, keeping what
    // was found.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        const bool backup = entry == name + BACKUP_SUFFIX;
        const bool aside = entry.size() > name.size() + std::strlen(ASIDE_SUFFIX) &&
                           entry.starts_with(name + ASIDE_SUFFIX);
        if (!backup && !aside) continue;
        const std::string candidate = (folder / entry).string();
        struct stat info {};
        if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        found.emplace_back(info.st_mtim, candidate);
    }
    // Renaming keeps the modification time, so a moved-aside file ranks by when it was last
    // written. On equal times the greater path wins: ".bak" comes before ".bad-...".
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec > b.first.tv_sec;
        if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec > b.first.tv_nsec;
        return a.second > b.second;
    });
    std::vector<std::string> candidates;
    for (auto& [time, candidate] : found)
        candidates.push_back(std::move(candidate));
    return candidates;
}

}  // namespace engine
