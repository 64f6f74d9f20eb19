#pragma once
// Effects over a whole mix: a damped echo and a small room reverb (eight combs and four
// all-passes per side). Both keep the dry sound and add their wet part on top.

#include "tools/synth/Recipe.h"
#include "tools/synth/Synth.h"

namespace synth {

void ApplyEcho(const EchoDef& echo, Audio& audio);
void ApplyReverb(const ReverbDef& reverb, Audio& audio);
void ApplyEffect(const ProcessorDef& effect, Audio& audio);

}  // namespace synth
