#pragma once
// The player's stored choices (language, selected skin, sound and vibration switches): integer
// values, plus strings where the engine needs them, under arbitrary string keys. One text file in
// the data folder, one `key=i:123` or `key=s:text` line per key, with backslash escapes, so that
// no key or value can break a line. Every Save rewrites the whole file atomically.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

// The file name the game uses inside the data folder.
inline constexpr const char* SETTINGS_FILE_NAME = "settings.txt";
// A handful of keys take a few dozen bytes; a larger file is not one of ours.
inline constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;

class SettingsStore {
    struct Key {};

public:
    // Loads the store kept in `filePath`, with one logged line for anything but a good file or
    // none:
    // - missing: an empty store;
    // - damaged (does not parse, or larger than MAX_SETTINGS_BYTES): moved aside to a new
    //   "<filePath>.bad-<UTC time>" (FileRecovery.h), then the newest of its backup and
    //   moved-aside copies that parses is loaded; none: an empty store;
    // - unreadable (a read error that outlasts the retries, or not a file: a folder, a named
    //   pipe): an empty store that never writes over the file (Save fails).
    // Never returns null.
    static std::unique_ptr<SettingsStore> Open(const std::string& filePath);

    // A store that lives in memory only: Save succeeds and writes nothing.
    static std::unique_ptr<SettingsStore> InMemory();

    // The store of the running game. The app sets it once at start-up, before anything holds the
    // reference; until then (and in tests) it is an in-memory store.
    static SettingsStore& Main();
    static void SetMain(std::unique_ptr<SettingsStore> store);

    SettingsStore(Key, std::string filePath);

    bool HasKey(const std::string& key) const;
    // A key holding the other type reads as absent.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key, std::string defaultValue = "") const;
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);

    // Writes every key to the file, keeping the old one as "<filePath>.bak". On failure logs one
    // line, returns false and leaves the old file as it was; the values stay in memory for a
    // later try. A store whose file could not be read at the start never writes (false, logged
    // once).
    bool Save();

    // Empty for an in-memory store.
    const std::string& FilePath() const { return filePath; }

private:
    using Value = std::variant<int, std::string>;

    void Load();

    std::string filePath;
    std::map<std::string, Value> values;
    bool readOnly = false;  // the file could not be read: it is not ours to write over
    bool toldReadOnly = false;
};

}  // namespace engine
