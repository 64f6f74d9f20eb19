#pragma once
// Helpers shared by the reader and the writer; not part of the module's interface.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/Nrbf.h"

namespace engine::nrbf::internal {

// Fixed size in bytes of a primitive's raw form, or 0 for the variable-sized ones (Char, Decimal).
std::size_t PrimitiveSize(PrimitiveType type);

// Whether `code` names a primitive that can carry a value (everything but Null and String).
bool IsValuePrimitive(std::uint8_t code);

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// One Char value: a UTF-8 sequence of one UTF-16 code unit (no surrogates). Returns the bytes
// used, or 0 when `bytes` does not start with one.
std::size_t DecodeChar(const std::uint8_t* bytes, std::size_t size, std::uint16_t& unit);
// False for a surrogate code unit, which has no UTF-8 form on its own.
bool EncodeChar(std::uint16_t unit, std::string& out);

// The invariant text of a .NET decimal: an optional minus, digits, an optional fraction.
bool IsValidDecimalText(std::string_view text);

// Text for listings: a quoted string with control characters and quotes escaped.
std::string Quote(std::string_view text);
std::string DescribePrimitive(PrimitiveType type, std::uint64_t bits,
                              const std::vector<std::string>& decimals);
std::string DescribeMemberType(const MemberType& type);

}  // namespace engine::nrbf::internal
