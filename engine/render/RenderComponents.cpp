/*
 * Binds the names used in scene and prefab data to component classes; data saved under a name
 * stops resolving once that string changes.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Render.h"

namespace engine {

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera");
    registry.Register<SpriteRenderer>("SpriteRenderer");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<TrailRenderer>("TrailRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<ScreenBlur>("ScreenBlur");
}

}  // namespace engine
