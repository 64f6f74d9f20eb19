#pragma once
// One layer sounding once: the oscillator with its pitch, FM, vibrato, filters, envelope and
// tremolo, rendered into a mono buffer that the caller places and pans.

#include <cstdint>
#include <vector>

#include "tools/synth/Recipe.h"

namespace synth {

struct VoiceStart {
    double baseFrequency = 0.0;  // the note's pitch; unused by layers with their own freq
    double gate = 0.0;           // seconds held; 0 lets the layer decide (length or attack+decay)
    double velocity = 1.0;
    std::uint32_t seed = 1;
};

// Seconds from the layer's start (after its delay) to its last sound.
double LayerLength(const LayerDef& layer, double gate);

// The layer's samples from its own start (its delay is the caller's business), level = gain ×
// velocity × envelope.
std::vector<float> RenderLayer(const LayerDef& layer, const VoiceStart& start);

// Equal-power pan (-1..1) into a left and a right gain.
void PanGains(double pan, double& left, double& right);

// A seed mixed from several numbers, so each layer of each note gets its own noise.
std::uint32_t MixSeed(std::uint32_t seed, std::uint32_t value);

}  // namespace synth
