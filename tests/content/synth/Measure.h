#pragma once
// Measurements the sound tests share: level, zero crossings, pure tones.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace measure {

inline double Db(double gain) {
    return gain > 0.0 ? 20.0 * std::log10(gain) : -300.0;
}

// Over [from, from + count), cut at the end of the samples.
template <typename Sample>
double Rms(const std::vector<Sample>& samples, std::size_t from, std::size_t count,
           double fullScale = 1.0) {
    if (from >= samples.size()) return 0.0;
    if (count > samples.size() - from) count = samples.size() - from;
    if (count == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = from; i < from + count; ++i) {
        const double x = samples[i] / fullScale;
        sum += x * x;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

// Crossings from below zero to zero or above.
template <typename Sample>
int RisingZeroCrossings(const std::vector<Sample>& samples, std::size_t from, std::size_t count) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < from + count; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
    }
    return crossings;
}

inline std::vector<double> Sine(double hz, double seconds, int sampleRate) {
    std::vector<double> out(static_cast<std::size_t>(seconds * sampleRate));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / sampleRate);
    }
    return out;
}

}  // namespace measure
