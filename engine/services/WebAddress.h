#pragma once
// The one rule for every web address that comes from outside the program (a push message's
// data, the settings, a data asset): only an absolute http or https address with a host is
// opened, and only after a real URL parser (RFC 3986) has read all of it. Everything else (other
// schemes such as javascript: or file:, a missing host, user information before the host, blanks
// or control characters anywhere, an address longer than MAX_WEB_ADDRESS_BYTES, text the parser
// does not take whole) is refused. String prefixes decide nothing here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Longer than any address a page of ours needs; browsers cut near here too.
inline constexpr std::size_t MAX_WEB_ADDRESS_BYTES = 8 * 1024;

// The address as it is to be opened (the text given, its scheme and host in lower case), or
// nothing with *reason (when given) completing "refused: ..." in a few words.
std::optional<std::string> SafeWebAddress(std::string_view address, std::string* reason = nullptr);

// The same, with one logged line naming `what` ("push message") and the reason for a refusal.
// The address itself is logged only up to a few dozen characters, with its control characters
// escaped.
std::optional<std::string> CheckedWebAddress(std::string_view address, const char* what);

}  // namespace engine
