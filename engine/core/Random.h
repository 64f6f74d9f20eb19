#pragma once
// The one shared random generator. Integer ranges exclude the upper bound, float ranges include
// both ends. Unseeded (seeded from the system) until Seed is called, e.g. by --seed.

#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    static void SeedFromSystem();

    // A value in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A value in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A value in [0, 1].
    static float Value();
};

}  // namespace engine
