/*
 * Runs sine waves through the synth's filter and judges it by the level that comes out. One test
 * holds the cutoff still and checks the gain in dB for tones inside and outside each filter type's
 * band; the other moves the cutoff on every sample and checks that the output neither blows up nor
 * dies away. A filter carries state from one sample to the next, so every measurement starts with
 * a new one.
 */
#include "tools/synth/Filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/content/synth/Measure.h"
#include "tools/synth/Synth.h"

namespace {

using synth::FilterType;

// The filter's gain in dB for a steady sine (the first 0.1 s of settling left out).
double GainDb(FilterType type, double resonance, double cutoff, double hz) {
    const std::vector<double> in = measure::Sine(hz, 0.5, synth::SAMPLE_RATE);
    std::vector<double> out(in.size());
    synth::Filter filter(type, resonance);
    for (std::size_t i = 0; i < in.size(); ++i)
        out[i] = filter.Process(in[i], cutoff);
    const std::size_t settle = synth::SAMPLE_RATE / 10;
    // Both levels are taken over the same samples, so the tone's own level cancels out. Output at
    // half the input's amplitude gives 20 * log10(0.5), about -6 dB.
    return measure::Db(measure::Rms(out, settle, out.size() - settle) /
                       measure::Rms(in, settle, in.size() - settle));
}

struct GainCase {
    const char* name;
    FilterType type;
    double resonance;
    double hz;
    double minDb;
    double maxDb;
};

// The ranges follow the usual slopes. At 12 dB an octave, two octaves cost about 24 dB, inside -30
// to -20; a one-pole filter loses 6 dB an octave, so three octaves cost about 18 dB, inside -20 to
// -14.
TEST(Filter, PassesItsBandAndAttenuatesTheRest) {
    // All at a cutoff of 1 kHz.
    const GainCase cases[] = {
        {"lowpass, two octaves below", FilterType::LOWPASS, 0.0, 250.0, -0.5, 0.5},
        {"lowpass, two octaves above", FilterType::LOWPASS, 0.0, 4000.0, -30.0, -20.0},
        {"lowpass, at the cutoff", FilterType::LOWPASS, 0.0, 1000.0, -3.5, -2.5},
        {"resonant lowpass, at the cutoff", FilterType::LOWPASS, 0.9, 1000.0, 10.0, 30.0},
        {"highpass, two octaves above", FilterType::HIGHPASS, 0.0, 4000.0, -0.5, 0.5},
        {"highpass, two octaves below", FilterType::HIGHPASS, 0.0, 250.0, -30.0, -20.0},
        {"bandpass, centre", FilterType::BANDPASS, 0.5, 1000.0, -0.5, 0.5},
        {"bandpass, two octaves below", FilterType::BANDPASS, 0.5, 250.0, -40.0, -10.0},
        {"bandpass, two octaves above", FilterType::BANDPASS, 0.5, 4000.0, -40.0, -10.0},
        {"one-pole lowpass, below", FilterType::LOWPASS_1, 0.0, 100.0, -0.5, 0.5},
        {"one-pole lowpass, three octaves above", FilterType::LOWPASS_1, 0.0, 8000.0, -20.0, -14.0},
        {"one-pole highpass, above", FilterType::HIGHPASS_1, 0.0, 10000.0, -1.0, 0.5},
        {"one-pole highpass, three octaves below", FilterType::HIGHPASS_1, 0.0, 125.0, -20.0,
         -14.0},
    };
    for (const GainCase& c : cases) {
        const double db = GainDb(c.type, c.resonance, 1000.0, c.hz);
        EXPECT_GE(db, c.minDb) << c.name;
        EXPECT_LE(db, c.maxDb) << c.name;
    }
}

// A cutoff that moves every sample keeps the filter stable and still filtering.
TEST(Filter, SweptCutoffStaysStable) {
    const std::vector<double> in = measure::Sine(3000.0, 1.0, synth::SAMPLE_RATE);
    synth::Filter filter(FilterType::LOWPASS, 0.8);
    std::vector<double> out(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // Climbs from 200 Hz through 7700 Hz at i = 2205 to just under 15200 Hz, then drops back
        // to 200 Hz in a single sample, the hardest step for the filter's state.
        const double cutoff = 200.0 + 15000.0 * (i % 4410) / 4410.0;  // ten saw sweeps
        out[i] = filter.Process(in[i], cutoff);
        // The input peaks at 1, so 20 leaves room for resonance. A NaN also fails this comparison,
        // and the fatal check stops at the first bad sample.
        ASSERT_LT(std::abs(out[i]), 20.0) << "sample " << i;
    }
    // Silence would pass the bound above, so the output must also keep some level; the input's own
    // RMS is about 0.71.
    EXPECT_GT(measure::Rms(out, 0, out.size()), 0.05);
}

}  // namespace
