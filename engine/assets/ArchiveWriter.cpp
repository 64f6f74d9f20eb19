/*
 * Collects named byte strings in memory and turns them into one zip file. Add and AddText only
 * append; Write checks and builds from a sorted copy, so it leaves the entries as they are and can
 * be called again. BuildZip has libzip write into a memory source, ReadSource pulls the finished
 * bytes out of it, and only then does WriteFileAtomic get the path. A failing stage leaves its
 * reason in `error`, which Write logs.
 */
#include "engine/assets/ArchiveWriter.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// 1980-01-01 12:00 UTC, the start of the zip time range (noon keeps it inside for any time zone).
const time_t ENTRY_TIME = 315576000;

// An archive with no entries is just its end record.
const char EMPTY_ARCHIVE[22] = {'P', 'K', 5, 6};

// A name that other zip tools could not extract safely.
bool IsBadName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return true;
    std::size_t start = 0;
    // Each pass looks at one part between slashes. In "a/../b" the second pass has start 2 and end
    // 4 and finds "..". Only a whole part counts, so "a..b" passes.
    while (start <= name.size()) {
        const auto end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;

// The finished archive's bytes, or nullopt with `error` set.
std::optional<std::string> ReadSource(zip_source_t* source, std::string& error) {
    if (zip_source_open(source) != 0) {
        error = zip_error_strerror(zip_source_error(source));
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    zip_int64_t got;
    while ((got = zip_source_read(source, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    // A negative count is a read error and 0 is the end. The message is taken before the source is
    // closed.
    if (got < 0) error = zip_error_strerror(zip_source_error(source));
    zip_source_close(source);
    if (got < 0) return std::nullopt;
    return bytes;
}

std::optional<std::string> BuildZip(const std::vector<std::pair<std::string, std::string>>& sorted,
                                    std::string& error) {
    // libzip removes an archive that closes without entries instead of writing one, so the empty
    // case never reaches it.
    if (sorted.empty()) return std::string(EMPTY_ARCHIVE, sizeof EMPTY_ARCHIVE);
    zip_error_t zipError;
    zip_error_init(&zipError);
    SourcePtr memory(zip_source_buffer_create(nullptr, 0, 0, &zipError));
    if (!memory) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    // The archive writes its result into `memory`; keep it alive past zip_close.
    zip_source_keep(memory.get());
    // On success the archive takes over one reference, which zip_close or zip_discard releases;
    // `memory` frees the other when it goes out of scope.
    zip_t* archive = zip_open_from_source(memory.get(), ZIP_TRUNCATE, &zipError);
    if (archive == nullptr) {
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        zip_source_free(memory.get());  // the reference zip_open_from_source did not take
        return std::nullopt;
    }
    zip_error_fini(&zipError);
    for (const auto& [name, bytes] : sorted) {
        // The entry data is borrowed until zip_close; `sorted` outlives it.
        zip_source_t* data = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            error = "entry '" + name + "': " + zip_strerror(archive);
            // zip_file_add takes ownership of `data` only when it succeeds, so a refused source is
            // freed here. The message comes first because zip_discard frees the archive it is read
            // from.
            if (data) zip_source_free(data);
            zip_discard(archive);
            return std::nullopt;
        }
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), ENTRY_TIME, 0);
    }
    if (zip_close(archive) != 0) {
        error = zip_strerror(archive);
        // A failed zip_close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        return std::nullopt;
    }
    return ReadSource(memory.get(), error);
}

}  // namespace

void ArchiveWriter::Add(std::string name, std::vector<std::uint8_t> bytes) {
    entries.emplace_back(std::move(name), std::string(bytes.begin(), bytes.end()));
}

void ArchiveWriter::AddText(std::string name, std::string_view text) {
    entries.emplace_back(std::move(name), std::string(text));
}

bool ArchiveWriter::Write(const std::string& path) const {
    auto sorted = entries;
    // Names compare byte by byte, so "10_b" comes before "2_a". Sorting also puts equal names side
    // by side, which lets the loop below find repeats by looking only at the previous entry.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const std::string& name = sorted[i].first;
        if (IsBadName(name) || (i > 0 && name == sorted[i - 1].first)) {
            LogError("archive '%s' not written: entry name '%s' is empty, repeated or unsafe",
                     path.c_str(), name.c_str());
            return false;
        }
    }
    std::string error;
    const auto bytes = BuildZip(sorted, error);
    if (!bytes) {
        LogError("archive '%s' not written: %s", path.c_str(), error.c_str());
        return false;
    }
    if (!WriteFileAtomic(path, *bytes, error)) {
        LogError("archive '%s' not written: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
