#pragma once
// Loudness over one sounding: an ADSR (attack, decay, sustain, release around a gate) or a
// free shape drawn with points.

#include "tools/synth/Curve.h"

namespace synth {

struct EnvelopeDef {
    enum class Kind { ADSR, POINTS };
    Kind kind = Kind::ADSR;
    // ADSR, in seconds except `sustain` (level 0..1). The attack rises in a straight line; decay
    // and release fall along an exponential-like bend that lands on its target exactly.
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.05;
    bool linear = false;  // straight decay and release instead of the bend
    // POINTS: the level at each time; the sound ends at the last point.
    Curve points;
};

class Envelope {
public:
    // `gate` is how long the sound is held (seconds) before the release begins.
    Envelope(const EnvelopeDef& def, double gate);

    double At(double seconds) const;
    // When the level has reached its end for good.
    double EndTime() const;

private:
    double Held(double seconds) const;  // the ADSR level while the gate is open

    const EnvelopeDef* def;
    double gate;
    double releaseFrom;  // the level at the moment the gate closes
};

}  // namespace synth
