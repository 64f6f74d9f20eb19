#pragma once
// The animation module: clips, controllers and animators, and the 2D skeleton renderer.
//
// Start-up: RegisterAnimComponents(ComponentRegistry::Global()), load the clip, controller and
// skeleton entries into AnimationLibrary::Global(), and add an AnimationModule to the runtime.

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonRenderer.h"

namespace engine {

class ComponentRegistry;

// Registers "Animator" and "SkeletonRenderer" for scene and prefab data.
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace engine
