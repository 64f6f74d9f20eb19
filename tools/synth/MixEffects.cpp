/*
 * Adds echo or reverb to a finished buffer in place. ApplyEffect picks the routine from the
 * variant's type. The echo gives each channel its own delay line, while the reverb feeds one mono
 * sum to both sides and blends their outputs back. Delay lines start silent on every call, and
 * nothing is appended, so a tail reaches only as far as the buffer does.
 */
#include "tools/synth/MixEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace synth {
namespace {

// Delay lengths in samples at 44.1 kHz, chosen to share no common factors, so the echoes of the
// combs never line up into a flutter; the right side is a little longer for width.
constexpr std::array<int, 8> COMB_LENGTHS = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::array<int, 4> ALLPASS_LENGTHS = {556, 441, 341, 225};
constexpr int STEREO_SPREAD = 23;
constexpr double INPUT_GAIN = 0.015;
constexpr double WET_GAIN = 3.0;

// A delay line that feeds back on itself. The feedback passes through a one-pole low pass held in
// `store`, so the highs fade faster with each round.
class Comb {
public:
    explicit Comb(int length) : buffer(static_cast<std::size_t>(length), 0.0f) {}
    float Process(float input, float feedback, float damping) {
        const float output = buffer[at];
        store = output * (1.0f - damping) + store * damping;
        buffer[at] = input + store * feedback;
        if (++at == buffer.size()) at = 0;
        return output;
    }

private:
    std::vector<float> buffer;
    std::size_t at = 0;
    float store = 0.0f;
};

// Smears the echoes in time. Unlike Comb it has a fixed feedback of 0.5 and no damping.
class AllPass {
public:
    explicit AllPass(int length) : buffer(static_cast<std::size_t>(length), 0.0f) {}
    float Process(float input) {
        const float delayed = buffer[at];
        buffer[at] = input + delayed * 0.5f;
        if (++at == buffer.size()) at = 0;
        return delayed - input;
    }

private:
    std::vector<float> buffer;
    std::size_t at = 0;
};

// The combs run side by side on the same input and are summed; the all-passes then run in series
// on that sum.
struct ReverbSide {
    std::vector<Comb> combs;
    std::vector<AllPass> allPasses;

    explicit ReverbSide(int spread) {
        for (int length : COMB_LENGTHS)
            combs.emplace_back(length + spread);
        for (int length : ALLPASS_LENGTHS)
            allPasses.emplace_back(length + spread);
    }

    float Process(float input, float feedback, float damping) {
        float sum = 0.0f;
        for (Comb& comb : combs)
            sum += comb.Process(input, feedback, damping);
        for (AllPass& allPass : allPasses)
            sum = allPass.Process(sum);
        return sum;
    }
};

}  // namespace

void ApplyEcho(const EchoDef& echo, Audio& audio) {
    // Must come to at least one sample, because line[0] is read at once; the recipe reader's
    // minimum time of 0.01 s sees to that.
    const auto delay = static_cast<std::size_t>(std::lround(echo.time * SAMPLE_RATE));
    for (auto& channel : audio.channels) {
        std::vector<float> line(delay, 0.0f);
        std::size_t at = 0;
        double lowpass = 0.0;
        for (float& sample : channel) {
            const float repeat = line[at];
            lowpass += (1.0 - echo.damping) * (repeat - lowpass);
            line[at] = static_cast<float>(sample + echo.feedback * lowpass);
            if (++at == delay) at = 0;
            sample += static_cast<float>(echo.mix * repeat);
        }
    }
}

void ApplyReverb(const ReverbDef& reverb, Audio& audio) {
    // Size 0..1 maps to 0.7..0.98, staying under 1 so the tail dies away.
    const auto feedback = static_cast<float>(0.7 + 0.28 * reverb.size);
    const auto damping = static_cast<float>(0.4 * reverb.damping);
    const double wet = reverb.mix * WET_GAIN;
    // Width 1 gives same = wet and cross = 0, fully separate sides; width 0 gives both wet / 2, so
    // the two channels get an identical tail.
    const double same = wet * (0.5 + reverb.width / 2.0);
    const double cross = wet * (1.0 - reverb.width) / 2.0;
    ReverbSide left(0);
    ReverbSide right(STEREO_SPREAD);
    const bool stereo = audio.ChannelCount() == 2;
    for (std::size_t i = 0; i < audio.Frames(); ++i) {
        double input = 0.0;
        for (const auto& channel : audio.channels)
            input += channel[i];
        input *= INPUT_GAIN / audio.ChannelCount();
        const float in = static_cast<float>(input);
        const float outLeft = left.Process(in, feedback, damping);
        if (!stereo) {
            audio.channels[0][i] += static_cast<float>(wet * outLeft);
            continue;
        }
        const float outRight = right.Process(in, feedback, damping);
        audio.channels[0][i] += static_cast<float>(same * outLeft + cross * outRight);
        audio.channels[1][i] += static_cast<float>(same * outRight + cross * outLeft);
    }
}

void ApplyEffect(const ProcessorDef& effect, Audio& audio) {
    if (const auto* echo = std::get_if<EchoDef>(&effect)) {
        ApplyEcho(*echo, audio);
    } else if (const auto* reverb = std::get_if<ReverbDef>(&effect)) {
        ApplyReverb(*reverb, audio);
    }
}

}  // namespace synth
