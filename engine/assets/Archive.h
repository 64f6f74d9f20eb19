#pragma once
// A read-only resource archive: one zip file under the assets folder (`respack/images`,
// `respack/pattern/easy`, ...). It stays open for the whole run; every read goes to the open
// handle. Nothing is ever extracted to disk, so entry names (even `../x` or `/x`) never reach the
// file system. Failures are logged as one line naming the archive and return an empty value.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct zip;

namespace engine {

class Archive {
    struct Key {};
    struct Entry {
        std::string name;
        std::uint64_t index;
    };

public:
    // Entries that claim to be larger than this are refused rather than allocated.
    static constexpr std::uint64_t MAX_ENTRY_BYTES = std::uint64_t{64} << 20;
    // All readable entries together (the largest shipped archive, the sounds, is under 10 MB):
    // a read never returns more than its entry claims, so this bounds what one archive can make
    // the game hold.
    static constexpr std::uint64_t MAX_ARCHIVE_BYTES = std::uint64_t{256} << 20;

    // nullptr, with one logged line naming the path and the reason, when the file is missing,
    // empty, not a zip, damaged, or claims more than MAX_ARCHIVE_BYTES in all.
    static std::unique_ptr<Archive> Open(const std::string& path);

    Archive(Key, std::string path, zip* handle, std::vector<Entry> entries);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    const std::string& Path() const { return path; }

    // Every file entry (directories left out), sorted by name.
    std::vector<std::string> EntryNames() const;

    // The entry an asset name stands for: "NAME" or "NAME.<ext>" (first in name order); when no
    // entry's full name matches, an entry in a folder ("sub/NAME.json") matches by its last
    // component. nullopt, without logging, when there is none.
    std::optional<std::string> FindEntry(const std::string& assetName) const;
    bool Has(const std::string& assetName) const { return FindEntry(assetName).has_value(); }

    // The whole named asset; nullopt with one logged line when it is absent or unreadable
    // (checksum error, truncated or oversized data).
    std::optional<std::string> LoadText(const std::string& assetName) const;
    std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& assetName) const;

    // Every entry whose name ends with `extension` (".json"), in name order, as (entry name,
    // text). An entry that cannot be read is logged and left out.
    std::vector<std::pair<std::string, std::string>> LoadAllText(
        const std::string& extension) const;

private:
    const Entry* Resolve(const std::string& assetName) const;
    template <typename Buffer>
    std::optional<Buffer> Load(const std::string& assetName) const;
    template <typename Buffer>
    std::optional<Buffer> Read(const Entry& entry) const;

    std::string path;
    zip* handle;
    std::vector<Entry> entries;  // sorted by name
    // libzip handles are not safe to share between threads; reads are rare and short.
    mutable std::mutex readLock;
};

}  // namespace engine
