#pragma once
// Names (animation parameters, states, material properties) hash to integers once and are
// compared as integers afterwards. 32-bit FNV-1a: stable across runs and platforms.

#include <cstdint>
#include <string_view>

namespace engine {

constexpr int HashName(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

}  // namespace engine
