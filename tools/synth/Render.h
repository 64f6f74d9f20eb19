#pragma once
// A whole recipe to finished audio: layers or song, mix effects, a short fade at the end of a
// sound (or the wrap of a loop), then the peak.

#include "tools/synth/Recipe.h"
#include "tools/synth/Synth.h"

namespace synth {

// How much a loop's level may change across its seam, in dB (50 ms windows either side).
inline constexpr double MAX_SEAM_LEVEL_DB = 3.0;

// Throws Error when the recipe renders only silence or a loop does not join its start.
Audio Render(const Recipe& recipe);

// The level change in dB from the last `window` samples of a loop to its first (0 when both are
// silent). Used to check that a loop joins its start.
double SeamLevelChangeDb(const Audio& audio, std::size_t window);

}  // namespace synth
