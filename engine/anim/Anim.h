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

// Registers "Animator" and "SkeletonRenderer" for scene and prefab data, and the renderer
// properties clips animate (RegisterRenderAnimation).
void RegisterAnimComponents(ComponentRegistry& registry);

// Teaches animators the render module's properties: "color.r|g|b|a" and "sprite" (by name) on
// SpriteRenderer, "color.r|g|b|a" on MeshRenderer, and "material.<float name>" on every
// renderer, written to the renderer's own copy of its material. Safe to call more than once.
void RegisterRenderAnimation();

}  // namespace engine
