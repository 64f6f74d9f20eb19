/*
 * Measures the largest magnitude in a buffer and rescales the buffer in place to a requested peak.
 * Normalize makes two passes: the first applies the gain and optional bend while tracking the new
 * peak, the second makes up what the bend took away.
 */
#include "tools/synth/Limiter.h"

#include <algorithm>
#include <cmath>

namespace synth {

double PeakOf(const Audio& audio) {
    double peak = 0.0;
    for (const auto& channel : audio.channels) {
        for (float sample : channel)
            peak = std::max(peak, static_cast<double>(std::abs(sample)));
    }
    return peak;
}

bool Normalize(Audio& audio, double peakDb, double drive) {
    const double peak = PeakOf(audio);
    if (!(peak > 0.0)) return false;
    const double target = DbToGain(peakDb);
    const double gain = drive * target / peak;
    // With target 0.8 and drive 2 the knee is 0.4; the loudest sample arrives at 1.6 and bends to
    // 0.4 + 0.4 * tanh(3), about 0.798.
    const double knee = target / drive;
    double bentPeak = 0.0;
    for (auto& channel : audio.channels) {
        for (float& sample : channel) {
            double x = sample * gain;
            const double magnitude = std::abs(x);
            if (drive > 1.0 && magnitude > knee) {
                const double bent =
                    knee + (target - knee) * std::tanh((magnitude - knee) / (target - knee));
                x = std::copysign(bent, x);
            }
            bentPeak = std::max(bentPeak, std::abs(x));
            sample = static_cast<float>(x);
        }
    }
    // The bend lands just under the target; lift it back so every sound peaks where asked.
    const double lift = target / bentPeak;
    for (auto& channel : audio.channels) {
        for (float& sample : channel)
            sample = static_cast<float>(sample * lift);
    }
    return true;
}

}  // namespace synth
