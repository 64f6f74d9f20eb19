/*
 * Enters the animation components by name, then adds the renderer properties that clips animate.
 */
#include "engine/anim/Anim.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents(ComponentRegistry& registry) {
    registry.Register<Animator>("Animator");
    registry.Register<SkeletonRenderer>("SkeletonRenderer");
    RegisterRenderAnimation();
}

}  // namespace engine
