#pragma once
// Sound: clips, sources, the OpenAL backend and the recording null backend.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"

namespace engine {

class ComponentRegistry;

// Registers AudioSource for scene data.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
