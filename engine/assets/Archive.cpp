/*
 * Reads resource archives through libzip. Opening checks the file, lets libzip check the zip's
 * structure and builds an index of entry names, sorted and without repeats, which then stays as it
 * is for the archive's life. A lookup walks that index to turn an asset name into an entry; a read
 * takes the entry's zip index to the open handle, which all reads share under one lock. Text and
 * bytes go through the same read code and differ only in the buffer type, and a read gives back
 * the whole checked entry or nothing.
 */
#include "engine/assets/Archive.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// "NAME" or "NAME.<ext>", where ext is one non-empty extension.
bool MatchesAsset(std::string_view candidate, std::string_view assetName) {
    // A candidate shorter than the asset name compares unequal here, so the substr below never
    // starts past its end. For "frog", "frog.png" leaves ".png" and matches; "frogs.png" leaves
    // "s.png" and "frog.anim.json" leaves ".anim.json", whose second dot rules it out.
    if (candidate.substr(0, assetName.size()) != assetName) return false;
    const std::string_view extension = candidate.substr(assetName.size());
    if (extension.empty()) return true;
    return extension.size() > 1 && extension[0] == '.' &&
           extension.find_first_of("./", 1) == std::string_view::npos;
}

std::string_view LastComponent(std::string_view name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// A failed zip_open leaves no handle to ask for a message, only a code. The text is copied into a
// string before zip_error_fini, which may free the storage it points to.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

std::unique_ptr<Archive> Archive::Open(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        LogError("archive '%s' cannot be opened: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        LogError("archive '%s' cannot be opened: not a file", path.c_str());
        return nullptr;
    }
    // libzip takes an empty file for an empty archive; for us it is a broken one.
    if (info.st_size == 0) {
        LogError("archive '%s' cannot be opened: the file is empty", path.c_str());
        return nullptr;
    }
    int code = 0;
    // ZIP_CHECKCONS makes the open fail when the zip's own records disagree. The data's checksums
    // are not compared until an entry is read.
    zip_t* handle = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (handle == nullptr) {
        LogError("archive '%s' cannot be opened: %s", path.c_str(), ZipErrorText(code).c_str());
        return nullptr;
    }
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(handle, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t info;
        zip_stat_init(&info);
        // An entry over its own limit is refused when read, and takes nothing.
        if (zip_stat_index(handle, index, 0, &info) == 0 && (info.valid & ZIP_STAT_SIZE) != 0 &&
            info.size <= MAX_ENTRY_BYTES)
            total += info.size;
        // Each step adds at most 64 MiB and the loop stops once the sum passes 256 MiB, so the
        // total cannot wrap whatever the entries claim. Four entries of 64 MiB just fit; a fifth
        // refuses the archive. Directories and repeated names are counted too, because the sum
        // comes before the name checks.
        if (total > MAX_ARCHIVE_BYTES) break;
        const char* name = zip_get_name(handle, index, 0);
        if (name == nullptr || *name == '\0') continue;
        std::string entryName = name;
        if (entryName.back() == '/') continue;  // a directory
        // The zip index travels with the name, since the sort below moves entries away from their
        // positions in the zip.
        entries.push_back({std::move(entryName), index});
    }
    if (total > MAX_ARCHIVE_BYTES) {
        LogError(
            "archive '%s' cannot be opened: its entries claim more than the %llu bytes an "
            "archive may hold",
            path.c_str(), static_cast<unsigned long long>(MAX_ARCHIVE_BYTES));
        // No Archive owns the handle yet, so it has to be closed by hand here.
        zip_discard(handle);
        return nullptr;
    }
    // Name order; a repeated name keeps its first copy so lookups stay unambiguous.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.name < b.name; });
    // std::unique compares neighbours only, so it relies on the sort above, and on that sort being
    // stable: of two entries "a" at zip indexes 2 and 5, the one at 2 stays in front and is kept.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) { return a.name == b.name; }),
                  entries.end());
    return std::make_unique<Archive>(Key{}, path, handle, std::move(entries));
}

Archive::Archive(Key, std::string path, zip* handle, std::vector<Entry> entries)
    : path(std::move(path)), handle(handle), entries(std::move(entries)) {}

Archive::~Archive() {
    // Closes the handle without writing anything back; it was opened read-only, so there are no
    // changes to keep.
    zip_discard(handle);
}

std::vector<std::string> Archive::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const Entry& entry : entries)
        names.push_back(entry.name);
    return names;
}

// Two passes, so that a full-name match anywhere beats a match inside a folder that sorts earlier:
// with "a/coin.png" and "coin.png", "coin" gives "coin.png". The result points into the index and
// lasts as long as the archive.
const Archive::Entry* Archive::Resolve(const std::string& assetName) const {
    // An empty name would otherwise match an entry called ".json", being nothing followed by one
    // extension.
    if (assetName.empty()) return nullptr;
    for (const Entry& entry : entries) {
        if (MatchesAsset(entry.name, assetName)) return &entry;
    }
    for (const Entry& entry : entries) {
        if (entry.name.find('/') != std::string::npos &&
            MatchesAsset(LastComponent(entry.name), assetName)) {
            return &entry;
        }
    }
    return nullptr;
}

std::optional<std::string> Archive::FindEntry(const std::string& assetName) const {
    const Entry* entry = Resolve(assetName);
    if (entry == nullptr) return std::nullopt;
    return entry->name;
}

template <typename Buffer>
std::optional<Buffer> Archive::Load(const std::string& assetName) const {
    const Entry* entry = Resolve(assetName);
    if (entry == nullptr) {
        LogError("archive '%s': no asset named '%s'", path.c_str(), assetName.c_str());
        return std::nullopt;
    }
    return Read<Buffer>(*entry);
}

template <typename Buffer>
std::optional<Buffer> Archive::Read(const Entry& entry) const {
    // Held from the size query to the close, because the open file and the error texts belong to
    // the shared handle too. The name lookup before it needs no lock, as the index does not change
    // after construction.
    std::lock_guard<std::mutex> lock(readLock);
    const char* where = path.c_str();
    const char* name = entry.name.c_str();
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat_index(handle, entry.index, 0, &info) != 0 || (info.valid & ZIP_STAT_SIZE) == 0) {
        LogError("archive '%s' entry '%s': %s", where, name, zip_strerror(handle));
        return std::nullopt;
    }
    // The size is only the archive's claim, so it is checked before a buffer of that size is
    // allocated.
    if (info.size > MAX_ENTRY_BYTES) {
        LogError("archive '%s' entry '%s': claims %llu bytes, more than the %llu allowed", where,
                 name, static_cast<unsigned long long>(info.size),
                 static_cast<unsigned long long>(MAX_ENTRY_BYTES));
        return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(handle, entry.index, 0);
    if (file == nullptr) {
        LogError("archive '%s' entry '%s': %s", where, name, zip_strerror(handle));
        return std::nullopt;
    }
    // Both buffer types have a constructor taking a count and a fill value. The parentheses
    // matter: braces would make a list of two elements.
    Buffer data(static_cast<std::size_t>(info.size), 0);
    zip_uint64_t done = 0;
    bool ok = true;
    // zip_fread may deliver less than was asked for, so the loop goes on from where the last piece
    // ended. An entry of size 0 skips it and goes straight to the end check.
    while (ok && done < info.size) {
        const zip_int64_t got = zip_fread(file, data.data() + done, info.size - done);
        if (got < 0) {
            LogError("archive '%s' entry '%s': %s", where, name, zip_file_strerror(file));
            ok = false;
        } else if (got == 0) {
            LogError("archive '%s' entry '%s': data ends after %llu of %llu bytes", where, name,
                     static_cast<unsigned long long>(done),
                     static_cast<unsigned long long>(info.size));
            ok = false;
        } else {
            done += static_cast<zip_uint64_t>(got);
        }
    }
    // Reading on to the end is what makes libzip compare the checksum.
    if (ok) {
        char extra;
        const zip_int64_t got = zip_fread(file, &extra, 1);
        if (got < 0) {
            LogError("archive '%s' entry '%s': %s", where, name, zip_file_strerror(file));
            ok = false;
        } else if (got > 0) {
            LogError("archive '%s' entry '%s': more data than the %llu bytes it claims", where,
                     name, static_cast<unsigned long long>(info.size));
            ok = false;
        }
    }
    // Failures above set a flag instead of returning, so that the file is closed on every path
    // from here, while the lock is still held.
    zip_fclose(file);
    if (!ok) return std::nullopt;
    return data;
}

std::optional<std::string> Archive::LoadText(const std::string& assetName) const {
    return Load<std::string>(assetName);
}

std::optional<std::vector<std::uint8_t>> Archive::LoadBytes(const std::string& assetName) const {
    return Load<std::vector<std::uint8_t>>(assetName);
}

std::vector<std::pair<std::string, std::string>> Archive::LoadAllText(
    const std::string& extension) const {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const Entry& entry : entries) {
        if (!entry.name.ends_with(extension)) continue;
        // An entry that fails is already logged by the read and is skipped, so the result can be
        // shorter than the number of matching names.
        if (auto text = Read<std::string>(entry)) texts.emplace_back(entry.name, std::move(*text));
    }
    return texts;
}

}  // namespace engine
