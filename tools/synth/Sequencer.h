#pragma once
// Plays a song's tracks: each track repeats its sequence of patterns over the song's bars, and
// each note sounds every layer of the track's instrument, once per chord note.

#include <cstddef>
#include <cstdint>

#include "tools/synth/Recipe.h"
#include "tools/synth/Synth.h"

namespace synth {

// The song's bars in samples.
std::size_t SongFrames(const SongDef& song);

// Mixes `cycles` plays of the song, back to back `cycleFrames` apart, into `into` (sound past
// its end is dropped). A note always renders the same samples whichever cycle it is in, so the
// second cycle of a loop is the first one with the first's ringing tails laid over its start.
// Throws Error when a loop's note would ring longer than the loop itself.
void PlaySong(const SongDef& song, std::uint32_t seed, int cycles, std::size_t cycleFrames,
              Audio& into);

}  // namespace synth
