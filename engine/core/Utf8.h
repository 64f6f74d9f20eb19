#pragma once
// UTF-8 as text files and log lines need it: where one character's bytes end, and which bytes
// are not text at all.

#include <cstddef>
#include <string_view>

namespace engine {

// Length of the well-formed UTF-8 sequence that starts `text` (1 to 4), or 0 when it does not
// start with one (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut
// short) or is empty.
std::size_t Utf8SequenceLength(std::string_view text);

}  // namespace engine
