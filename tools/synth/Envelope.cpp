/*
 * Computes an envelope's level at a given time, either from a point curve, which ignores the gate,
 * or from attack, decay, sustain and release. The constructor stores a pointer to the definition,
 * which must outlive the envelope.
 */
#include "tools/synth/Envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// Steepness of the exponential-like bend of decay and release.
constexpr double BEND = 5.0;

// From `from` to `to` as `u` goes 0..1.
double Fall(double from, double to, double u, bool linear) {
    u = std::clamp(u, 0.0, 1.0);
    if (linear) return from + (to - from) * u;
    // Rescaled to run exactly from 1 to 0; at u = 0.5 it is already about 0.076.
    const double shaped = (std::exp(-BEND * u) - std::exp(-BEND)) / (1.0 - std::exp(-BEND));
    return to + (from - to) * shaped;
}

}  // namespace

Envelope::Envelope(const EnvelopeDef& def, double gate)
    : def(&def), gate(std::max(gate, 0.0)), releaseFrom(0.0) {
    // A gate ending mid-attack releases from the level reached: attack 0.1 and gate 0.05 give 0.5.
    releaseFrom = Held(this->gate);
}

double Envelope::Held(double seconds) const {
    if (seconds < def->attack) return seconds / def->attack;
    const double intoDecay = seconds - def->attack;
    if (intoDecay < def->decay) return Fall(1.0, def->sustain, intoDecay / def->decay, def->linear);
    return def->sustain;
}

double Envelope::At(double seconds) const {
    if (def->kind == EnvelopeDef::Kind::POINTS) return def->points.At(seconds);
    if (seconds < 0.0) return 0.0;
    if (seconds < gate) return Held(seconds);
    const double intoRelease = seconds - gate;
    // Also keeps a zero release from dividing by zero below.
    if (intoRelease >= def->release) return 0.0;
    return Fall(releaseFrom, 0.0, intoRelease / def->release, def->linear);
}

double Envelope::EndTime() const {
    if (def->kind == EnvelopeDef::Kind::POINTS) return def->points.EndTime();
    return gate + def->release;
}

}  // namespace synth
