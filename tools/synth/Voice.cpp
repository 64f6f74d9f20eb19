/*
 * Renders one layer of a note to mono samples, and supplies the panning and seed mixing that go
 * with it. The gate is settled first, because it fixes the envelope, and the envelope's end time
 * fixes the buffer length. Each frame then runs in order through pitch, vibrato, FM, oscillator,
 * filter chain, envelope and tremolo. Oscillators and filters carry state between frames, so
 * frames must be computed in sequence from zero.
 */
#include "tools/synth/Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/synth/Synth.h"

namespace synth {
namespace {

// An explicit layer length wins even over a held note; attack plus decay is the fallback when the
// gate is zero or negative.
double Gate(const LayerDef& layer, double gate) {
    if (layer.length) return *layer.length;
    if (gate > 0.0) return gate;
    return layer.envelope.attack + layer.envelope.decay;
}

// 0 before `delay`, rising to 1 over `fade`, then falling away with the `decay` time constant.
double LfoAmount(const LfoDef& lfo, double seconds) {
    if (seconds < lfo.delay) return 0.0;
    const double since = seconds - lfo.delay;
    // With a zero fade this test is never true, so the division cannot be by zero.
    if (since < lfo.fade) return since / lfo.fade;
    if (lfo.decay <= 0.0) return 1.0;
    return std::exp(-(since - lfo.fade) / lfo.decay);
}

}  // namespace

double LayerLength(const LayerDef& layer, double gate) {
    return Envelope(layer.envelope, Gate(layer, gate)).EndTime();
}

std::vector<float> RenderLayer(const LayerDef& layer, const VoiceStart& start) {
    const Envelope envelope(layer.envelope, Gate(layer, start.gate));
    const auto frames = static_cast<std::size_t>(std::ceil(envelope.EndTime() * SAMPLE_RATE));
    std::vector<float> out(frames, 0.0f);

    Oscillator oscillator(layer.wave, layer.pulseWidth, layer.noise, start.seed);
    Oscillator modulator(Wave::SINE, 0.5, NoiseColor::WHITE, 1);
    // Filters and cutoffs are filled in step, so index f pairs each filter with its own curve.
    std::vector<Filter> filters;
    std::vector<CurveReader> cutoffs;
    for (const FilterDef& def : layer.filters) {
        filters.emplace_back(def.type, def.resonance);
        cutoffs.emplace_back(def.cutoff);
    }
    std::optional<CurveReader> freq;
    if (layer.freq) freq.emplace(*layer.freq);
    CurveReader ratio(layer.ratio);
    std::optional<CurveReader> fmIndex;
    if (layer.fm) fmIndex.emplace(layer.fm->index);
    // Cents to a frequency factor: 1200 gives 2.0, an octave up.
    const double detune = std::pow(2.0, layer.detuneCents / 1200.0);
    const double level = layer.gain * start.velocity;
    constexpr double TWO_PI = 2.0 * std::numbers::pi;

    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double hz = (freq ? freq->At(t) : start.baseFrequency * ratio.At(t)) * detune;
        if (layer.vibrato.On()) {
            const double swing = std::sin(TWO_PI * layer.vibrato.rate * t);
            // Depth is in semitones: 12 at full swing doubles the pitch.
            hz *= std::exp2(layer.vibrato.depth * LfoAmount(layer.vibrato, t) * swing / 12.0);
        }
        double shift = 0.0;
        if (layer.fm) {
            // The modulator follows the detuned, vibrato-bent pitch, which keeps its ratio to the
            // carrier constant. Dividing by 2π turns radians into cycles.
            shift = fmIndex->At(t) * modulator.Next(hz * layer.fm->ratio) / TWO_PI;
        }
        double x = oscillator.Next(hz, shift);
        for (std::size_t f = 0; f < filters.size(); ++f)
            x = filters[f].Process(x, cutoffs[f].At(t));
        double amplitude = level * envelope.At(t);
        if (layer.tremolo.On()) {
            // Runs from 0 to 1, so tremolo only lowers the level: depth 0.5 swings the factor
            // between 1 and 0.5.
            const double dip = 0.5 * (1.0 - std::cos(TWO_PI * layer.tremolo.rate * t));
            amplitude *= 1.0 - layer.tremolo.depth * LfoAmount(layer.tremolo, t) * dip;
        }
        out[i] = static_cast<float>(x * amplitude);
    }
    return out;
}

void PanGains(double pan, double& left, double& right) {
    // Maps -1..1 to 0..π/2. Centre gives π/4, about 0.707 on both sides, and the squares of the
    // gains always sum to 1.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    left = std::cos(angle);
    right = std::sin(angle);
}

std::uint32_t MixSeed(std::uint32_t seed, std::uint32_t value) {
    // splitmix-style scramble
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32 | value) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z ^ (z >> 32));
}

}  // namespace synth
