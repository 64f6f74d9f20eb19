/*
 * Renders recipes written as JSON text inside the tests and measures the resulting samples:
 * length, peak, loudness in a channel and how a loop joins its own start. The local Render parses
 * and renders in one step, so a fault found in either stage reaches the test as a synth::Error.
 * Sound is judged by levels and ratios with tolerances; whole channels are compared exactly only
 * in the repeatability test.
 */
#include "tools/synth/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/content/synth/Measure.h"
#include "tools/synth/Limiter.h"
#include "tools/synth/Recipe.h"
#include "tools/synth/Synth.h"

namespace {

using synth::SAMPLE_RATE;

synth::Audio Render(const std::string& json) {
    return synth::Render(synth::ParseRecipe(json));
}

double PeakDb(const synth::Audio& audio) {
    return measure::Db(synth::PeakOf(audio));
}

TEST(Render, EffectLengthComesFromItsLayers) {
    // 0.1 delay + 0.01 attack + 0.2 decay + 0.05 release
    const synth::Audio effect = Render(R"({"layers": [
        {"freq": 440, "delay": 0.1, "envelope": {"attack": 0.01, "decay": 0.2, "release": 0.05}},
        {"freq": 660, "envelope": {"attack": 0.01, "decay": 0.1}}]})");
    EXPECT_EQ(effect.ChannelCount(), 1);
    // The layer that ends last sets the length; the second layer's stated stages come to only 0.11
    // s. The tolerance of one sample leaves room for rounding to whole frames.
    EXPECT_NEAR(effect.Seconds(), 0.36, 1.0 / SAMPLE_RATE);
    EXPECT_NEAR(PeakDb(effect), -1.5, 1e-4);  // the default peak
    EXPECT_EQ(effect.channels[0].back(), 0.0f);

    // The decay alone needs 1 s, so the duration has to cut the layer while it still sounds, and
    // the peak of -6 has to replace the default -1.5.
    const synth::Audio cut = Render(R"({"duration": 0.2, "peak": -6,
        "layers": [{"freq": 440, "envelope": {"decay": 1}}]})");
    EXPECT_NEAR(cut.Seconds(), 0.2, 1.0 / SAMPLE_RATE);
    EXPECT_NEAR(PeakDb(cut), -6.0, 1e-4);
    EXPECT_EQ(cut.channels[0].back(), 0.0f);  // faded, not chopped
}

TEST(Render, SameRecipeSameSamples) {
    const auto noisy = [](int seed) {
        std::string json = R"({"seed": )";
        json += std::to_string(seed);
        json += R"(, "layers": [{"wave": "noise", "envelope": {"decay": 0.2}},
            {"freq": {"from": 300, "to": 900}, "vibrato": {"depth": 1}}]})";
        return Render(json);
    };
    const synth::Audio first = noisy(4);
    // One differing sample fails this. The check after it shows that the seed really reaches the
    // noise.
    EXPECT_EQ(first.channels, noisy(4).channels);
    EXPECT_NE(first.channels, noisy(5).channels);
}

TEST(Render, PanPlacesALayerInTheStereoField) {
    const synth::Audio audio = Render(R"({"channels": 2, "layers": [
        {"freq": 440, "pan": -1, "envelope": {"decay": 0.2}},
        {"freq": 880, "pan": 0.5, "gain": 0.5, "delay": 0.3, "envelope": {"decay": 0.2}}]})");
    ASSERT_EQ(audio.ChannelCount(), 2);
    // The second layer waits 0.3 s, so everything before this frame belongs to the layer panned
    // hard left.
    const std::size_t split = static_cast<std::size_t>(0.3 * SAMPLE_RATE);
    EXPECT_GT(measure::Rms(audio.channels[0], 0, split), 0.1);
    EXPECT_LT(measure::Rms(audio.channels[1], 0, split), 1e-6);
    // Right of centre: louder on the right, still present on the left.
    const std::size_t rest = audio.channels[0].size() - split;
    const double left = measure::Rms(audio.channels[0], split, rest);
    const double right = measure::Rms(audio.channels[1], split, rest);
    EXPECT_GT(right, 2.0 * left);
    EXPECT_GT(left, 0.0);
}

TEST(Limiter, DriveRaisesTheBodyUnderTheSamePeak) {
    // A loud click over a quiet tone: plain normalizing leaves the tone quiet, drive lifts it.
    const auto withDrive = [](int drive) {
        std::string json = R"({"drive": )";
        json += std::to_string(drive);
        json += R"(, "layers": [
            {"freq": 220, "gain": 0.1, "length": 0.5, "envelope": {"attack": 0, "sustain": 1}},
            {"freq": 3000, "envelope": {"attack": 0.001, "decay": 0.01}}]})";
        return Render(json);
    };
    const synth::Audio plain = withDrive(1);
    const synth::Audio driven = withDrive(8);
    EXPECT_NEAR(PeakDb(plain), -1.5, 1e-4);
    EXPECT_NEAR(PeakDb(driven), -1.5, 1e-4);
    const std::size_t body = static_cast<std::size_t>(0.1 * SAMPLE_RATE);
    // Rms takes a start and a count, so this window runs from 0.1 s to 0.2 s, well after the
    // click's 0.011 s of attack and decay. A factor of 3 is about 9.5 dB.
    EXPECT_GT(measure::Rms(driven.channels[0], body, body),
              3.0 * measure::Rms(plain.channels[0], body, body));

    // Silence has no peak that could be scaled to a target, so Normalize returns false, and a
    // recipe whose only layer has gain 0 ends in an error.
    synth::Audio silence(1, 100);
    EXPECT_FALSE(synth::Normalize(silence, -3.0, 1.0));
    EXPECT_THROW(Render(R"({"layers": [{"freq": 440, "gain": 0}]})"), synth::Error);
}

// A two-second loop whose last note rings past the end: the file must start with that ringing
// (it wraps around) so that playing it on repeat has no gap and no click.
TEST(Render, LoopWrapsItsTailIntoItsStart) {
    const synth::Audio loop = Render(R"({"song": {
        "tempo": 120, "bars": 1, "loop": true,
        "instruments": {"pad": {"layers": [
            {"wave": "triangle", "envelope": {"attack": 0.3, "decay": 0.1, "sustain": 1, "release": 0.8}}]}},
        "patterns": {"p": {"beats": 4, "notes": [[0.5, "A3", 2], [2.5, "E4", 1.5]]}},
        "tracks": [{"instrument": "pad", "sequence": ["p"]}]},
        "effects": [{"type": "reverb"}]})");
    // Four beats at 120 beats a minute take 2 s, and the tails must not lengthen that. E4 starts
    // at beat 2.5 and lasts 1.5 beats, so it is let go exactly at the end and its whole 0.8 s
    // release has to wrap.
    ASSERT_EQ(loop.Frames(), static_cast<std::size_t>(2 * SAMPLE_RATE));
    const auto& samples = loop.channels[0];
    // Nothing starts before half a beat, yet the start is sounding: E4's release and the reverb.
    const std::size_t tenMs = SAMPLE_RATE / 100;
    EXPECT_GT(measure::Rms(samples, 0, tenMs), 0.05);
    EXPECT_LT(std::abs(synth::SeamLevelChangeDb(loop, SAMPLE_RATE / 20)), 3.0);
    // The jump from the last sample to the first is judged against the steepest step between
    // neighbours in the first 10 ms, since a fixed limit would depend on loudness and pitch.
    double nearbyStep = 0.0;
    for (std::size_t i = 1; i < tenMs; ++i) {
        nearbyStep = std::max(nearbyStep, std::abs(double(samples[i]) - samples[i - 1]));
    }
    EXPECT_LE(std::abs(double(samples.front()) - samples.back()), 1.5 * nearbyStep);
}

TEST(Render, LoopFaultsAreReported) {
    struct Fault {
        const char* name;
        const char* json;
        const char* path;
        const char* reason;
    };
    // The first song lasts 1 s (four beats at 240) but its release takes 2 s, so the tail would
    // overlap itself. In the second, a short note with no attack dies away long before the 2 s are
    // over and then strikes again at once, a jump at the seam.
    const Fault faults[] = {
        {"a note ringing longer than the loop", R"({"song": {"tempo": 240, "bars": 1, "loop": true,
            "instruments": {"long": {"layers": [{"envelope": {"sustain": 1, "release": 2}}]}},
            "patterns": {"p": {"beats": 4, "notes": [[0, "C4", 1]]}},
            "tracks": [{"instrument": "long", "sequence": ["p"]}]}})",
         "/song/instruments/long/layers/0", "longer than the loop"},
        {"a hit out of silence at the seam", R"({"song": {"tempo": 120, "bars": 1, "loop": true,
            "instruments": {"hit": {"layers": [{"envelope": {"attack": 0, "decay": 0.3}}]}},
            "patterns": {"p": {"beats": 4, "notes": [[0, "C4", 0.5]]}},
            "tracks": [{"instrument": "hit", "sequence": ["p"]}]}})",
         "/song", "the loop's level jumps by"},
    };
    for (const Fault& fault : faults) {
        try {
            Render(fault.json);
            ADD_FAILURE() << fault.name << ": rendered";
        } catch (const synth::Error& error) {
            EXPECT_EQ(error.Path(), fault.path) << fault.name;
            EXPECT_NE(error.Reason().find(fault.reason), std::string::npos)
                << fault.name << ": " << error.Reason();
        }
    }
}

}  // namespace
