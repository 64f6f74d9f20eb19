/*
 * Runs samples one by one through either a one-pole smoother or a pair of coupled integrators, as
 * the type fixed at construction decides. Process calls Tune only when the cutoff changes, then
 * updates state that the next call depends on, so a Filter serves one signal, fed in order.
 */
#include "tools/synth/Filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Synth.h"

namespace synth {
namespace {

constexpr double MIN_CUTOFF = 10.0;
// Kept below half the sample rate, where the tangent in Tune would blow up.
constexpr double MAX_CUTOFF = 0.45 * SAMPLE_RATE;

}  // namespace

Filter::Filter(FilterType type, double resonance)
    : type(type), damping(std::sqrt(2.0) * (1.0 - 0.97 * std::clamp(resonance, 0.0, 1.0))) {}

void Filter::Tune(double cutoffHz) {
    // Remembers the cutoff as asked, not as clamped, so a steady out-of-range cutoff does not
    // retune on every sample.
    tunedTo = cutoffHz;
    const double fc = std::clamp(cutoffHz, MIN_CUTOFF, MAX_CUTOFF);
    if (type == FilterType::LOWPASS_1 || type == FilterType::HIGHPASS_1) {
        a = 1.0 - std::exp(-2.0 * std::numbers::pi * fc / SAMPLE_RATE);
        return;
    }
    g = std::tan(std::numbers::pi * fc / SAMPLE_RATE);
    a1 = 1.0 / (1.0 + g * (g + damping));
    a2 = g * a1;
    a3 = g * a2;
}

double Filter::Process(double input, double cutoffHz) {
    if (cutoffHz != tunedTo) Tune(cutoffHz);
    switch (type) {
        case FilterType::LOWPASS_1:
            state += a * (input - state);
            return state;
        case FilterType::HIGHPASS_1:
            state += a * (input - state);
            return input - state;
        default:
            break;
    }
    const double v3 = input - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    if (type == FilterType::LOWPASS) return v2;
    if (type == FilterType::BANDPASS) return damping * v1;  // unit gain at the centre
    return input - damping * v1 - v2;
}

}  // namespace synth
