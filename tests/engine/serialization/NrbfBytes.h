#pragma once
// Hand-built streams for the reader's tests: a few chainable pieces so that each fixture reads as
// the records it holds, plus the real files the .NET formatter wrote (fixtures/).

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace nrbftest {

// One member of a layout: its name, binary type code and the bytes of its additional info.
struct Member {
    std::string name;
    std::uint8_t binaryType;
    std::vector<std::uint8_t> info;
};

inline Member Primitive(std::string name, std::uint8_t primitiveCode) {
    return {std::move(name), 0, {primitiveCode}};
}
inline Member String(std::string name) {
    return {std::move(name), 1, {}};
}
inline Member Object(std::string name) {
    return {std::move(name), 2, {}};
}

constexpr std::uint8_t INT32 = 8;
constexpr std::uint8_t BOOLEAN = 1;

class Bytes {
public:
    Bytes& U8(std::uint8_t value) {
        data.push_back(value);
        return *this;
    }
    Bytes& Raw(std::initializer_list<std::uint8_t> values) {
        data.insert(data.end(), values);
        return *this;
    }
    Bytes& I32(std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
        return *this;
    }
    // A length-prefixed string; `text` may hold any bytes.
    Bytes& Str(std::string_view text) {
        std::uint32_t length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            data.push_back(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        data.push_back(static_cast<std::uint8_t>(length));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }

    Bytes& Header(std::int32_t rootId = 1, std::int32_t major = 1, std::int32_t minor = 0) {
        return U8(0).I32(rootId).I32(-1).I32(major).I32(minor);
    }
    Bytes& Library(std::int32_t id, std::string_view name = "Lib") {
        return U8(12).I32(id).Str(name);
    }
    Bytes& End() { return U8(11); }
    Bytes& Null() { return U8(10); }
    Bytes& Ref(std::int32_t id) { return U8(9).I32(id); }
    Bytes& Text(std::int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }

    // SystemClassWithMembersAndTypes, or ClassWithMembersAndTypes when `library` is given.
    Bytes& Class(std::int32_t id, std::string_view name, const std::vector<Member>& members,
                 std::int32_t library = 0) {
        U8(library ? 5 : 4).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (const Member& member : members)
            Str(member.name);
        for (const Member& member : members)
            U8(member.binaryType);
        for (const Member& member : members)
            data.insert(data.end(), member.info.begin(), member.info.end());
        if (library) I32(library);
        return *this;
    }

    operator const std::vector<std::uint8_t>&() const { return data; }
    std::vector<std::uint8_t> data;
};

inline std::vector<std::uint8_t> Fixture(const std::string& name) {
    std::ifstream file(std::string(LILY_NRBF_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace nrbftest
