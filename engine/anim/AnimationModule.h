#pragma once
// AnimationModule: the animation system's place in the frame. Add one to the runtime
// (`runtime.AddModule(module)`); in step 7 of every frame it advances each enabled animator of
// that runtime, in the order they were enabled. Animators enabled during the pass (by a clip
// event, say) start with the next frame.

#include <cstddef>

#include "engine/core/Runtime.h"

namespace engine {

class Animator;

class AnimationModule : public FrameModule {
public:
    void Animate(float deltaTime) override;

    // Enabled animators in every runtime (tests and benchmarks).
    static std::size_t EnabledCount();

private:
    friend class Animator;
    static void Register(Animator& animator);
    static void Unregister(Animator& animator);
    static void Compact();
};

}  // namespace engine
