/*
 * Ties the type name "AudioSource" in scene data to the component class.
 */
#include "engine/audio/Audio.h"

#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource");
}

}  // namespace engine
