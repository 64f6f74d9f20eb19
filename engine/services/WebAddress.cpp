/*
 * Decides whether an outside web address may be opened, and returns the text to open.
 * SafeWebAddress tests length and bytes first, then lets uriparser split the address and judges
 * scheme, host, user information and port from the parsed parts. The parsed ranges point into the
 * caller's text, which must stay alive until the result is built. CheckedWebAddress adds a log
 * line for refusals.
 */
#include "engine/services/WebAddress.h"

#include <uriparser/Uri.h>

#include <cctype>
#include <charconv>

#include "engine/core/Log.h"

namespace engine {

namespace {

// How much of a refused address its log line shows.
constexpr std::size_t LOGGED_ADDRESS_CHARS = 60;
constexpr int MAX_PORT = 65535;

// A part the address lacks has null pointers and reads as empty text.
std::string_view Range(const UriTextRangeA& range) {
    if (!range.first || !range.afterLast) return {};
    return {range.first, static_cast<std::size_t>(range.afterLast - range.first)};
}

// Unlike an emptiness test on Range, this tells a part that is missing from one that is there with
// no characters.
bool Present(const UriTextRangeA& range) {
    return range.first != nullptr;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> Refuse(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return std::nullopt;
}

// Printable, without the control characters a log line must not carry.
std::string Shown(std::string_view address) {
    std::string shown;
    // The limit counts bytes before escaping, so the shown text can be longer: a line feed becomes
    // the four characters \x0a.
    for (char c : address.substr(0, LOGGED_ADDRESS_CHARS)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static const char HEX[] = "0123456789abcdef";
            shown += "\\x";
            shown += HEX[byte >> 4];
            shown += HEX[byte & 0xf];
        } else {
            shown += c;
        }
    }
    if (address.size() > LOGGED_ADDRESS_CHARS) shown += "...";
    return shown;
}

// Frees the parser's allocations on every return path. The flag is set only after a successful
// parse, so a failed one is not freed here.
struct ParsedUri {
    UriUriA uri{};
    bool parsed = false;
    ~ParsedUri() {
        if (parsed) uriFreeUriMembersA(&uri);
    }
};

}  // namespace

std::optional<std::string> SafeWebAddress(std::string_view address, std::string* reason) {
    if (address.empty()) return Refuse(reason, "empty");
    if (address.size() > MAX_WEB_ADDRESS_BYTES) return Refuse(reason, "longer than 8 KiB");
    // RFC 3986 has no room for these; a browser would quietly drop some of them, which is how
    // " javascript:" gets past a check.
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // The upper bound also refuses raw non-ASCII bytes; such characters must arrive
        // percent-encoded, or as punycode in a host.
        if (byte <= 0x20 || byte >= 0x7f) return Refuse(reason, "blanks or control characters");
    }

    ParsedUri parsed;
    const char* errorPos = nullptr;
    if (uriParseSingleUriExA(&parsed.uri, address.data(), address.data() + address.size(),
                             &errorPos) != URI_SUCCESS) {
        return Refuse(reason, "not a well-formed address");
    }
    parsed.parsed = true;
    const UriUriA& uri = parsed.uri;

    const std::string scheme = Lower(Range(uri.scheme));
    if (scheme.empty()) return Refuse(reason, "not absolute (no scheme)");
    if (scheme != "http" && scheme != "https") return Refuse(reason, "not http or https");
    if (!Present(uri.hostText) || Range(uri.hostText).empty()) return Refuse(reason, "no host");
    // "http://good.example@evil.example/" reads as good.example and goes to evil.example.
    if (Present(uri.userInfo)) return Refuse(reason, "user information before the host");
    if (Present(uri.portText)) {
        const std::string_view port = Range(uri.portText);
        int value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // The end test demands that every character was a digit that counted, and from_chars
        // reports a number too large for int through ec. Thus 0, 65536 and an empty port are all
        // refused.
        if (port.empty() || ec != std::errc{} || end != port.data() + port.size() || value < 1 ||
            value > MAX_PORT) {
            return Refuse(reason, "no valid port");
        }
    }

    // The address as given, with the parts that are case-blind in lower case.
    const std::string_view host = Range(uri.hostText);
    std::string safe(address);
    safe.replace(0, scheme.size(), scheme);
    const auto hostAt = static_cast<std::size_t>(host.data() - address.data());
    safe.replace(hostAt, host.size(), Lower(host));
    return safe;
}

std::optional<std::string> CheckedWebAddress(std::string_view address, const char* what) {
    std::string reason;
    std::optional<std::string> safe = SafeWebAddress(address, &reason);
    if (!safe) {
        LogWarning("%s: the address '%s' is not opened: refused: %s", what, Shown(address).c_str(),
                   reason.c_str());
    }
    return safe;
}

}  // namespace engine
