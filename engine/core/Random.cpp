/*
 * Draws integers and floats from one shared Mersenne Twister, so a fixed seed repeats results only
 * while the order of calls stays the same.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}

void Random::SeedFromSystem() {
    Generator().seed(std::random_device{}());
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range returns without drawing; past this check maxExclusive - 1 cannot overflow.
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Draw on a closed grid so that both ends can come up.
    constexpr std::uint64_t STEPS = 1u << 24;
    // Both bounds are inclusive, so t can be exactly 0 or 1; Range(2.0f, 4.0f) with a draw of
    // 8388608 gives t = 0.5 and returns 3.
    std::uniform_int_distribution<std::uint64_t> distribution(0, STEPS);
    const double t = static_cast<double>(distribution(Generator())) / static_cast<double>(STEPS);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * t);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace engine
