#pragma once
// The last stage of every sound: bring the loudest sample to the recipe's peak, optionally
// squeezing the loudest parts first so the body of the sound comes up. Works sample by sample,
// so a loop that joins its start before this stage still joins it after.

#include "tools/synth/Synth.h"

namespace synth {

// The largest absolute sample value over every channel.
double PeakOf(const Audio& audio);

// Scales to `peakDb` dBFS. With `drive` above 1 the sound is first scaled to `drive` times the
// peak and bent softly (tanh above a knee of peak / drive) under it. False, untouched, when the
// audio is silent.
bool Normalize(Audio& audio, double peakDb, double drive);

}  // namespace synth
