#include "tools/synth/Oscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/content/synth/Measure.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Synth.h"
#include "tools/synth/Voice.h"

namespace {

using synth::SAMPLE_RATE;

std::vector<double> Generate(synth::Oscillator& oscillator, double hz, double seconds) {
    std::vector<double> out(static_cast<std::size_t>(seconds * SAMPLE_RATE));
    for (double& sample : out)
        sample = oscillator.Next(hz);
    return out;
}

struct ToneCase {
    synth::Wave wave;
    double pulseWidth;
    double hz;
};

// Every periodic wave rises through zero once a cycle, so one second of it counts its pitch.
TEST(Oscillator, PlaysTheAskedFrequency) {
    const ToneCase cases[] = {
        {synth::Wave::SINE, 0.5, 440.0},      {synth::Wave::SINE, 0.5, 27.5},
        {synth::Wave::TRIANGLE, 0.5, 1000.0}, {synth::Wave::SQUARE, 0.5, 220.0},
        {synth::Wave::SQUARE, 0.2, 3000.0},   {synth::Wave::SAW, 0.5, 55.0},
        {synth::Wave::SAW, 0.5, 5000.0},
    };
    for (const ToneCase& tone : cases) {
        synth::Oscillator oscillator(tone.wave, tone.pulseWidth, synth::NoiseColor::WHITE, 1);
        const std::vector<double> samples = Generate(oscillator, tone.hz, 1.0);
        const int crossings = measure::RisingZeroCrossings(samples, 0, samples.size());
        EXPECT_NEAR(crossings, tone.hz, 1.0)
            << "wave " << static_cast<int>(tone.wave) << " at " << tone.hz << " Hz";
        double peak = 0.0;
        for (double x : samples)
            peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.75);  // a high saw has few samples a cycle to reach its top
        EXPECT_LT(peak, 1.2);   // the smoothed edges overshoot a little, never far
    }
}

TEST(Oscillator, NoiseIsSeededAndPinkLeansLow) {
    synth::Oscillator a(synth::Wave::NOISE, 0.5, synth::NoiseColor::WHITE, 7);
    synth::Oscillator b(synth::Wave::NOISE, 0.5, synth::NoiseColor::WHITE, 7);
    synth::Oscillator c(synth::Wave::NOISE, 0.5, synth::NoiseColor::WHITE, 8);
    const auto first = Generate(a, 0.0, 0.5);
    EXPECT_EQ(first, Generate(b, 0.0, 0.5));
    EXPECT_NE(first, Generate(c, 0.0, 0.5));
    double mean = 0.0;
    for (double x : first) {
        ASSERT_LE(std::abs(x), 1.0);
        mean += x;
    }
    EXPECT_NEAR(mean / first.size(), 0.0, 0.01);
    EXPECT_NEAR(measure::Rms(first, 0, first.size()), 1.0 / std::sqrt(3.0), 0.01);

    // Energy below 300 Hz against energy above 3 kHz: even for white noise (whose highs hold
    // far more bandwidth), well above it for pink.
    const auto lowToHigh = [](synth::NoiseColor color) {
        synth::Oscillator noise(synth::Wave::NOISE, 0.5, color, 3);
        synth::Filter low(synth::FilterType::LOWPASS, 0.0);
        synth::Filter high(synth::FilterType::HIGHPASS, 0.0);
        double lowEnergy = 0.0, highEnergy = 0.0;
        for (int i = 0; i < SAMPLE_RATE; ++i) {
            const double x = noise.Next(0.0);
            const double l = low.Process(x, 300.0);
            const double h = high.Process(x, 3000.0);
            lowEnergy += l * l;
            highEnergy += h * h;
        }
        return lowEnergy / highEnergy;
    };
    EXPECT_GT(lowToHigh(synth::NoiseColor::PINK), 5.0 * lowToHigh(synth::NoiseColor::WHITE));
}

// A layer's glide moves its pitch from one end to the other: count the crossings near each.
TEST(Voice, FollowsItsPitchCurve) {
    synth::LayerDef layer;
    layer.freq = synth::Curve({{0.0, 200.0}, {1.0, 800.0}}, synth::CurveShape::EXPONENTIAL);
    layer.length = 1.2;
    layer.envelope.attack = 0.0;
    layer.envelope.sustain = 1.0;
    const std::vector<float> voice = synth::RenderLayer(layer, {});
    const std::size_t tenth = SAMPLE_RATE / 10;
    // Exponential: 200 Hz at the start, 400 Hz half way, 800 Hz after the glide.
    EXPECT_NEAR(measure::RisingZeroCrossings(voice, 0, tenth), 20 * 1.07, 2);
    EXPECT_NEAR(measure::RisingZeroCrossings(voice, SAMPLE_RATE / 2 - tenth / 2, tenth), 40, 2);
    EXPECT_NEAR(measure::RisingZeroCrossings(voice, SAMPLE_RATE + tenth / 2, tenth), 80, 1);
}

}  // namespace
