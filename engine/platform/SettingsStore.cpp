/*
 * Keeps typed settings in a sorted map and converts them to escaped text lines and back. Open
 * reads the file once; after that getters and setters touch memory only, until Save writes the
 * whole map through WriteFileAtomic. Load fills a separate map and adopts it only when every line
 * parses, otherwise it tries to move the file aside. AppendEscaped and ReadEscaped have to change
 * together: an escape the reader does not know would make the store's own file count as damaged at
 * the next start.
 */
#include "engine/platform/SettingsStore.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {
namespace {

// File format, one line per key, sorted by key:
//   <key>=i:<decimal int>
//   <key>=s:<text>
// Keys and texts escape backslash, control bytes and bytes that are not UTF-8 (`\\ \n \r \t
// \xHH`); keys also escape '=' (`\=`), so the first bare '=' ends the key. The file is always
// valid UTF-8 text without control characters, which is what tells a damaged file apart.

const char* const HEX = "0123456789ABCDEF";

// Length of the valid UTF-8 sequence starting at text[0], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // tests below. The text must not be empty, since the first byte is read without a check.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first so that byte(1) stays inside the text. For E0 80 80 the second byte
    // is below the raised limit of 0xA0, so the answer is 0.
    if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

// Takes one character per turn and drops it from the front of the text. The key "a=b" comes out as
// `a\=b`, while as a value it stays unchanged, because a value is read to the end of its line.
void AppendEscaped(std::string& out, std::string_view text, bool isKey) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text[0]);
        std::size_t length = Utf8Length(text);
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
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
            // An invalid byte has length 0, and removing nothing would loop forever. Stepping by
            // one byte also lets valid text after it be recognised again: 0xFF followed by "a"
            // gives `\xFFa`.
            length = 1;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
}

// Lower-case digits are read too, although AppendEscaped writes upper case only.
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
        if (line.empty()) {
            if (stop != 0) return ParseError{"no '=' after the key"};
            return out;
        }
        const unsigned char c = static_cast<unsigned char>(line[0]);
        // An escaped '=' never gets this far, since the branch below consumes it together with its
        // backslash.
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
                    // Four characters are needed: the backslash, the x and two digits. A shorter
                    // rest gives -1 and so the error below, without reading past the end.
                    const int high = line.size() >= 4 ? HexDigit(line[2]) : -1;
                    const int low = line.size() >= 4 ? HexDigit(line[3]) : -1;
                    if (high < 0 || low < 0)
                        return ParseError{"a \\x escape without two hex digits"};
                    // `\x41` gives 4 * 16 + 1 = 65, the letter A. The result is not checked as
                    // UTF-8, because this escape exists to carry bytes that are not.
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
        if (c < 0x20 || c == 0x7F) return ParseError{"a control character"};
        const std::size_t length = Utf8Length(line);
        if (length == 0) return ParseError{"bytes that are not UTF-8 text"};
        out.append(line.substr(0, length));
        line.remove_prefix(length);
    }
}

using Values = std::map<std::string, std::variant<int, std::string>>;

// Parses one non-empty line into `values`.
std::optional<ParseError> ParseLine(std::string_view line, Values& values) {
    // ReadEscaped also moves `line` forward: from `volume=i:5` it returns "volume" and leaves
    // `i:5` for the type check.
    auto key = ReadEscaped(line, '=');
    if (auto* error = std::get_if<ParseError>(&key)) return *error;
    std::string& name = std::get<std::string>(key);
    if (values.count(name) != 0) return ParseError{"the key appears twice"};
    if (line.size() < 2 || line[1] != ':' || (line[0] != 'i' && line[0] != 's')) {
        return ParseError{"the value has no 'i:' or 's:' type"};
    }
    const char type = line[0];
    line.remove_prefix(2);
    if (type == 'i') {
        int number = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
        // from_chars stops at the first character it cannot use, so `12x` is caught by comparing
        // `end` with the end of the line. A number beyond the int range sets the error code; a
        // leading '+' or space is refused as well.
        if (error != std::errc() || end != line.data() + line.size() || line.empty()) {
            return ParseError{"the integer value is not a 32-bit decimal number"};
        }
        values.emplace(std::move(name), number);
        return std::nullopt;
    }
    auto text = ReadEscaped(line, 0);
    if (auto* error = std::get_if<ParseError>(&text)) return *error;
    values.emplace(std::move(name), std::move(std::get<std::string>(text)));
    return std::nullopt;
}

std::unique_ptr<SettingsStore>& MainSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::string& filePath) {
    // make_unique needs a public constructor; the private Key argument still keeps outside code
    // from naming the type it would have to pass.
    auto store = std::make_unique<SettingsStore>(Key{}, filePath);
    store->Load();
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::InMemory() {
    return std::make_unique<SettingsStore>(Key{}, std::string());
}

SettingsStore& SettingsStore::Main() {
    auto& store = MainSlot();
    // Also makes a fresh in-memory store after SetMain was given null.
    if (!store) store = InMemory();
    return *store;
}

void SettingsStore::SetMain(std::unique_ptr<SettingsStore> store) {
    // Destroys the previous store, so references obtained from Main before this call dangle and
    // its unsaved values are lost.
    MainSlot() = std::move(store);
}

// Only stores the path; reading is left to Open, so that InMemory can share this constructor.
// Inside the initialiser `filePath` means the parameter, not the member.
SettingsStore::SettingsStore(Key, std::string filePath) : filePath(std::move(filePath)) {}

bool SettingsStore::HasKey(const std::string& key) const {
    return values.count(key) != 0;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    // get_if gives null when the key holds a string, which then counts as absent.
    const int* number = std::get_if<int>(&found->second);
    return number ? *number : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) {
    // Replaces whatever was there, including a string: the key changes its type.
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
    // The map iterates in key order, so equal contents give byte-identical files.
    for (const auto& [key, value] : values) {
        AppendEscaped(text, key, true);
        if (const int* number = std::get_if<int>(&value)) {
            text += "=i:";
            text += std::to_string(*number);
        } else {
            text += "=s:";
            AppendEscaped(text, std::get<std::string>(value), false);
        }
        // The only bare newline in an entry, since AppendEscaped turns those in keys and texts
        // into `\n`.
        text += '\n';
    }
    std::string error;
    if (!WriteFileAtomic(filePath, text, error)) {
        LogError("settings not saved: %s", error.c_str());
        return false;
    }
    return true;
}

void SettingsStore::Load() {
    const int fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is normal on a first start and stays silent; other failures are logged.
        if (errno != ENOENT) {
            LogError("settings '%s' cannot be opened: %s; starting empty", filePath.c_str(),
                     std::strerror(errno));
        }
        return;
    }
    std::string content;
    char buffer[4096];
    ssize_t got;
    // A read may return less than the buffer holds; only 0 marks the end of the file. EINTR means
    // a signal came first, and the read is repeated.
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            LogError("settings '%s' cannot be read: %s; starting empty", filePath.c_str(),
                     std::strerror(errno));
            ::close(fd);
            return;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);

    Values loaded;
    std::string_view rest = content;
    int lineNumber = 0;
    std::optional<ParseError> error;
    while (!rest.empty() && !error) {
        ++lineNumber;
        const auto end = rest.find('\n');
        // Without a final newline `end` is npos, and substr then takes the whole rest, so the last
        // line is still parsed.
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Empty lines are skipped but counted. The first error ends the loop, which leaves
        // lineNumber at the faulty line for the log.
        if (!line.empty()) error = ParseLine(line, loaded);
    }
    if (!error) {
        values = std::move(loaded);
        return;
    }
    // Keep the damaged bytes for a look later rather than overwriting them at the next save.
    const std::string aside = filePath + ".bad";
    if (std::rename(filePath.c_str(), aside.c_str()) == 0) {
        LogError("settings '%s' line %d: %s; moved aside to '%s', starting empty", filePath.c_str(),
                 lineNumber, error->reason.c_str(), aside.c_str());
    } else {
        LogError("settings '%s' line %d: %s; cannot move it aside (%s), starting empty",
                 filePath.c_str(), lineNumber, error->reason.c_str(), std::strerror(errno));
    }
}

}  // namespace engine
