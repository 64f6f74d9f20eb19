#pragma once
// AnimationPlaybackSpeed: plays the animator on its own object at a random speed, so that copies
// of one decoration do not move in step.
//
// Scene data: minSpeed, maxSpeed (required; the speed is drawn from both ends inclusive). Needs
// an Animator on the same object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class FieldVisitor;
}  // namespace engine

class AnimationPlaybackSpeed final : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> anim;
    float minSpeed = 1.0f;
    float maxSpeed = 1.0f;

    void Start() override;
    void Fields(engine::FieldVisitor& fields) override;
};
