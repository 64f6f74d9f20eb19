#pragma once
// JumpingBlock: a springboard. When the frog enters its trigger it snaps the frog to the block's
// centre and throws it along the block's up axis as drawn (a rotated or mirrored block throws
// the way it points), with a sound, its "jump" animation, a burst and a haptic pulse.
//
// Scene data: jumpingPower (required, the impulse); particlePoint (required, where the
// "Jump_Particle" burst from the pool appears). The block needs a trigger collider and an
// Animator with the trigger "jump" on itself or a child.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Hash.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace engine {
class Animator;
class FieldVisitor;
class Transform;
}  // namespace engine

class JumpingBlock final : public engine::Behaviour {
public:
    static constexpr std::string_view FROG_TAG = ::FROG_TAG;
    static constexpr int HASH_JUMP = engine::HashName(AnimationNames::JUMP);
    static constexpr std::string_view JUMP_PARTICLE_NAME = "Jump_Particle";

    float jumpingPower = 0.0f;
    engine::Ref<engine::Transform> particlePoint;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Transform> tr;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    bool reportedNoFrog_ = false;
    bool reportedNoParticle_ = false;
};
