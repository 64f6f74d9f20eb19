#include "tools/synth/Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Synth.h"

namespace synth {
namespace {

// The correction that rounds off a jump of height 2 at phase 0, `step` being one sample's phase.
double PolyBlep(double phase, double step) {
    if (step <= 0.0) return 0.0;
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

NoiseSource::NoiseSource(std::uint32_t seed) {
    // Small seeds would start xorshift on a long run of small, alike numbers: scramble first.
    std::uint32_t z = seed + 0x9e3779b9u;
    z = (z ^ (z >> 16)) * 0x85ebca6bu;
    z = (z ^ (z >> 13)) * 0xc2b2ae35u;
    z ^= z >> 16;
    state = z == 0 ? 0x9e3779b9u : z;
}

double NoiseSource::White() {
    // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483647.5 - 1.0;
}

double NoiseSource::Pink() {
    // Paul Kellet's filter bank: white noise through seven one-pole stages.
    const double white = White();
    pink[0] = 0.99886 * pink[0] + white * 0.0555179;
    pink[1] = 0.99332 * pink[1] + white * 0.0750759;
    pink[2] = 0.96900 * pink[2] + white * 0.1538520;
    pink[3] = 0.86650 * pink[3] + white * 0.3104856;
    pink[4] = 0.55000 * pink[4] + white * 0.5329522;
    pink[5] = -0.7616 * pink[5] - white * 0.0168980;
    const double sum =
        pink[0] + pink[1] + pink[2] + pink[3] + pink[4] + pink[5] + pink[6] + white * 0.5362;
    pink[6] = white * 0.115926;
    return sum * 0.2;
}

Oscillator::Oscillator(Wave wave, double pulseWidth, NoiseColor color, std::uint32_t seed)
    : wave(wave), pulseWidth(std::clamp(pulseWidth, 0.01, 0.99)), color(color), noise(seed) {}

double Oscillator::Next(double frequency, double phaseShift) {
    const double step = std::clamp(frequency / SAMPLE_RATE, 0.0, 0.5);
    const double p = Wrap(phase + phaseShift);
    phase = Wrap(phase + step);
    switch (wave) {
        case Wave::SINE:
            return std::sin(2.0 * std::numbers::pi * p);
        case Wave::TRIANGLE:
            // Zero at phase 0, rising: peaks at a quarter, troughs at three quarters.
            if (p < 0.25) return 4.0 * p;
            if (p < 0.75) return 2.0 - 4.0 * p;
            return 4.0 * p - 4.0;
        case Wave::SQUARE: {
            double value = p < pulseWidth ? 1.0 : -1.0;
            value += PolyBlep(p, step);
            value -= PolyBlep(Wrap(p - pulseWidth + 1.0), step);
            return value;
        }
        case Wave::SAW:
            // Falls from +1 to -1 at phase 0 and rises through 0 at half a cycle.
            return 2.0 * p - 1.0 - PolyBlep(p, step);
        case Wave::NOISE:
            return color == NoiseColor::WHITE ? noise.White() : noise.Pink();
    }
    return 0.0;
}

}  // namespace synth
