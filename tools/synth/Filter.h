#pragma once
// Tone shaping: a gentle one-pole low or high pass (6 dB per octave) and a state-variable filter
// (12 dB per octave low and high pass, band pass with unit gain at its centre) with resonance. Both
// accept a new cutoff every sample, so the cutoff can follow a curve.

namespace synth {

enum class FilterType { LOWPASS_1, HIGHPASS_1, LOWPASS, HIGHPASS, BANDPASS };

class Filter {
public:
    // `resonance` 0..1: 0 is a flat response (Q 0.707), 1 rings strongly (Q about 24).
    // Ignored by the one-pole kinds.
    Filter(FilterType type, double resonance);

    double Process(double input, double cutoffHz);

private:
    void Tune(double cutoffHz);

    FilterType type;
    double damping;  // 1/Q
    double tunedTo = -1.0;
    // one-pole
    double a = 0.0, state = 0.0;
    // state-variable (trapezoidal integrators)
    double g = 0.0, a1 = 0.0, a2 = 0.0, a3 = 0.0, ic1 = 0.0, ic2 = 0.0;
};

}  // namespace synth
