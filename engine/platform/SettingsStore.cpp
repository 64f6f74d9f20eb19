/*
 * Holds settings as a sorted map from key to int or text and carries them to and from a line-based
 * text file. Setters change memory only; Save escapes the whole map and hands it to
 * WriteFileAtomic. Load goes the other way through Parse, ParseLine and ReadEscaped, and takes the
 * values over only when every line is good. A damaged file is moved aside first, and then its
 * backup and earlier copies are tried. When the file cannot be read or moved, Load sets
 * `readOnly`, and Save then refuses to write over it.
 */
#include "engine/platform/SettingsStore.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/FileRecovery.h"

namespace engine {
namespace {

// File format, one line per key, sorted by key:
//   <key>=i:<decimal int>
//   <key>=s:<text>
// Keys and texts escape backslash, control bytes and bytes that are not UTF-8 (`\\ \n \r \t
// \xHH`); keys also escape '=' (`\=`), so the first bare '=' ends the key. The file is always
// valid UTF-8 text without control characters, which is what tells a damaged file apart.

const char* const HEX = "0123456789ABCDEF";

// Must stay the mirror of ReadEscaped: an escape added here has to be understood there, or the
// next Load takes the file for damaged. The key "a=b" is written as "a\=b", while a text keeps its
// '=' bare.
void AppendEscaped(std::string& out, std::string_view text, bool isKey) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        std::size_t length = Utf8SequenceLength(text);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '=' && isKey) {
            out += "\\=";
        } else if (c < 0x20 || c == 0x7F || length == 0) {
            // The high half of the byte comes first: 0x1F becomes "\x1F".
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
            // A byte that is not UTF-8 has length 0; without this the loop would remove nothing
            // and never end.
            length = 1;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
}

// Returns -1 for anything but a hex digit. Lower case is accepted too, although AppendEscaped
// writes upper case.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct ParseError {
    std::string reason;
};

// Reads escaped text from `line` up to (not including) `stop`, or to the end when `stop` is 0.
// Leaves `line` after the stop character.
std::variant<std::string, ParseError> ReadEscaped(std::string_view& line, char stop) {
    std::string out;
    while (true) {
        // A key needs its stop character, so running out of line is an error there; a text simply
        // ends with the line.
        if (line.empty()) {
            if (stop != 0) return ParseError{"no '=' after the key"};
            return out;
        }
        const unsigned char c = static_cast<unsigned char>(line[0]);
        // An escaped stop does not end the key, because the backslash branch consumes both
        // characters at once. From "a\=b=i:5" the key is "a=b" and "i:5" is left in `line`.
        if (stop != 0 && c == static_cast<unsigned char>(stop)) {
            line.remove_prefix(1);
            return out;
        }
        if (c == '\\') {
            if (line.size() < 2) return ParseError{"a backslash at the end of the line"};
            const char code = line[1];
            std::size_t used = 2;
            switch (code) {
                case '\\':
                    out += '\\';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case '=':
                    out += '=';
                    break;
                case 'x': {
                    // The length is checked before the digits are touched: "\x4" at the end of a
                    // line has three characters and is refused.
                    const int high = line.size() >= 4 ? HexDigit(line[2]) : -1;
                    const int low = line.size() >= 4 ? HexDigit(line[3]) : -1;
                    if (high < 0 || low < 0)
                        return ParseError{"a \\x escape without two hex digits"};
                    out += static_cast<char>(high * 16 + low);
                    used = 4;
                    break;
                }
                default:
                    return ParseError{std::string("an unknown escape '\\") + code + "'"};
            }
            line.remove_prefix(used);
            continue;
        }
        // AppendEscaped writes these bytes as escapes, so a bare one means damage. A carriage
        // return from CRLF line ends is refused here as well.
        if (c < 0x20 || c == 0x7F) return ParseError{"a control character"};
        const std::size_t length = Utf8SequenceLength(line);
        if (length == 0) return ParseError{"bytes that are not UTF-8 text"};
        out.append(line.substr(0, length));
        line.remove_prefix(length);
    }
}

using Values = std::map<std::string, std::variant<int, std::string>>;

// Parses one non-empty line into `values`.
std::optional<ParseError> ParseLine(std::string_view line, Values& values) {
    auto key = ReadEscaped(line, '=');
    if (auto* error = std::get_if<ParseError>(&key)) return *error;
    std::string& name = std::get<std::string>(key);
    // Save writes each key of the map once, so a repeated key is a sign of damage, and neither
    // value is preferred.
    if (values.count(name) != 0) return ParseError{"the key appears twice"};
    // After the key at least the type and the colon must be left. "name=s:" passes and gives an
    // empty text.
    if (line.size() < 2 || line[1] != ':' || (line[0] != 'i' && line[0] != 's')) {
        return ParseError{"the value has no 'i:' or 's:' type"};
    }
    const char type = line[0];
    line.remove_prefix(2);
    if (type == 'i') {
        int number = 0;
        // from_chars accepts a leading '-' but no '+' or space. It stops at the first character
        // that does not fit, so `end` must reach the end of the line: "12x" is refused, and
        // 2147483648 fails as out of range.
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
        if (error != std::errc() || end != line.data() + line.size() || line.empty()) {
            return ParseError{"the integer value is not a 32-bit decimal number"};
        }
        values.emplace(std::move(name), number);
        return std::nullopt;
    }
    // With stop 0 an '=' in the text is ordinary, matching what AppendEscaped leaves bare.
    auto text = ReadEscaped(line, 0);
    if (auto* error = std::get_if<ParseError>(&text)) return *error;
    values.emplace(std::move(name), std::move(std::get<std::string>(text)));
    return std::nullopt;
}

// Every line of `content`; nullopt with the line number and the reason at the first bad one.
std::optional<Values> Parse(std::string_view content, int& lineNumber,
                            std::optional<ParseError>& error) {
    // Gathered apart from the store's own values, so a bad line halfway leaves those untouched.
    Values loaded;
    lineNumber = 0;
    while (!content.empty()) {
        ++lineNumber;
        const auto end = content.find('\n');
        const std::string_view line = content.substr(0, end);
        // A last line without its newline is still parsed; the next round then finds nothing left.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        // Blank lines are skipped but counted, so the number in the log matches what an editor
        // shows.
        if (line.empty()) continue;
        error = ParseLine(line, loaded);
        if (error) return std::nullopt;
    }
    return loaded;
}

std::unique_ptr<SettingsStore>& MainSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

// Hands back a store even when loading failed: the trouble is logged, and the getters then answer
// with their defaults.
std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& filePath) {
    auto store = std::make_unique<SettingsStore>(Key{}, filePath);
    store->Load();
    return store;
}

// The empty path marks a store without a file; Save reports success for it and writes nothing.
std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::make_unique<SettingsStore>(Key{}, std::string());
}

// Before SetMain this makes an in-memory store, so callers need no null check. The reference holds
// until SetMain replaces the store.
SettingsStore& SettingsStore::Main() {
    auto& store = MainSlot();
    if (!store) store = InMemory();
    return *store;
}

void SettingsStore::SetMain(std::unique_ptr<SettingsStore> store) {
    MainSlot() = std::move(store);
}

SettingsStore::SettingsStore(Key, std::string filePath) : filePath(std::move(filePath)) {}

bool SettingsStore::HasKey(const std::string& key) const {
    return values.count(key) != 0;
}

// A key that holds text counts as absent here: there is no conversion, and the caller gets
// `defaultValue`.
int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const int* number = std::get_if<int>(&found->second);
    return number ? *number : defaultValue;
}

// Replaces an earlier value of either type, so a key can change from text to int.
void SettingsStore::SetInt(const std::string& key, int value) {
    values[key] = value;
}

std::string SettingsStore::GetString(const std::string& key, std::string defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const std::string* text = std::get_if<std::string>(&found->second);
    return text ? *text : defaultValue;
}

void SettingsStore::SetString(const std::string& key, std::string value) {
    values[key] = std::move(value);
}

void SettingsStore::DeleteKey(const std::string& key) {
    values.erase(key);
}

bool SettingsStore::Save() {
    if (filePath.empty()) return true;
    std::string text;
    // The map iterates in key order, so equal settings produce equal bytes.
    for (const auto& [key, value] : values) {
        AppendEscaped(text, key, true);
        if (const int* number = std::get_if<int>(&value)) {
            text += "=i:";
            text += std::to_string(*number);
        } else {
            text += "=s:";
            AppendEscaped(text, std::get<std::string>(value), false);
        }
        text += '\n';
    }
    if (readOnly) {
        // Save may be called many times in a run; the refusal is logged the first time, but each
        // call still returns false.
        if (!toldReadOnly) {
            LogError(
                "settings not saved: '%s' could not be read at the start, so it is left as "
                "it was",
                filePath.c_str());
        }
        toldReadOnly = true;
        return false;
    }
    std::string error;
    // The backup kept here is among the copies Load turns to when the main file is damaged.
    switch (WriteFileAtomic(filePath, text, AtomicWriteOptions{.keepBackup = true}, error)) {
        case WriteOutcome::Written:
            return true;
        // Counts as saved: the new content is in place, and only its survival of a power cut is in
        // doubt.
        case WriteOutcome::NotFlushed:
            LogWarning("settings saved, but they may not survive a power cut: %s", error.c_str());
            return true;
        case WriteOutcome::NotWritten:
            break;
    }
    LogError("settings not saved: %s; the old file is unchanged", error.c_str());
    return false;
}

void SettingsStore::Load() {
    const SmallFile file = ReadSmallFile(filePath, MAX_SETTINGS_BYTES);
    const char* path = filePath.c_str();
    std::string damage;  // why the file is no good
    switch (file.status) {
        case SmallFile::Status::Missing:
            // A fresh start (a player may delete the file to reset the choices).
            return;
        case SmallFile::Status::NotAFile:
        case SmallFile::Status::Unreadable:
            // It may hold the player's choices: run on the defaults and leave it alone.
            readOnly = true;
            LogError(
                "settings '%s' cannot be read: %s; the game runs with default settings and "
                "leaves the file as it is",
                path, file.reason.c_str());
            return;
        // Treated as damage rather than as a read failure, so the file is moved aside and later
        // saves can work.
        case SmallFile::Status::TooLarge:
            damage = "is too large: " + file.reason;
            break;
        case SmallFile::Status::Read: {
            int lineNumber = 0;
            std::optional<ParseError> error;
            // All or nothing: one bad line rejects the whole file. `error` is set whenever Parse
            // gives no values, which the use of `error->reason` below relies on.
            if (std::optional<Values> loaded = Parse(file.bytes, lineNumber, error)) {
                values = std::move(*loaded);
                return;
            }
            damage = "line " + std::to_string(lineNumber) + ": " + error->reason;
            break;
        }
    }

    // Keep the damaged bytes for a look later rather than overwriting them at the next save.
    std::string aside, error;
    // This must come before the search for copies: it frees the path, so the next Save starts a
    // new file instead of replacing the damaged one.
    if (!MoveAside(filePath, aside, error)) {
        readOnly = true;
        LogError(
            "settings '%s' %s, and it cannot be moved aside (%s); the game runs with default "
            "settings and leaves the file as it is",
            path, damage.c_str(), error.c_str());
        return;
    }
    // Newest first. The list includes the file just moved aside, which normally fails again and is
    // passed over.
    for (const std::string& candidate : RecoveryCandidates(filePath)) {
        const SmallFile copy = ReadSmallFile(candidate, MAX_SETTINGS_BYTES);
        int lineNumber = 0;
        std::optional<ParseError> parseError;
        std::optional<Values> loaded;
        if (copy.status == SmallFile::Status::Read)
            loaded = Parse(copy.bytes, lineNumber, parseError);
        // A copy that is unreadable, too large or damaged is skipped without a log line, and stays
        // where it is.
        if (!loaded) continue;
        // The restored values are in memory only; no file exists at the path until the next Save.
        values = std::move(*loaded);
        LogWarning("settings '%s' %s; moved aside to '%s', restored the settings from '%s'", path,
                   damage.c_str(), aside.c_str(), candidate.c_str());
        return;
    }
    // No copy was usable. `values` is still empty and `readOnly` is not set here, so the next Save
    // writes a fresh file.
    LogError("settings '%s' %s; moved aside to '%s', starting with default settings", path,
             damage.c_str(), aside.c_str());
}

}  // namespace engine
