#pragma once
// Creeper: a harmless plant that waves as the frog passes through its trigger.
//
// Scene data: none of its own. Needs a trigger collider and an Animator with the trigger "wave"
// on the same object.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Hash.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace engine {
class Animator;
class FieldVisitor;
}  // namespace engine

class Creeper final : public engine::Behaviour {
public:
    static constexpr std::string_view FROG_TAG = ::FROG_TAG;
    static constexpr int HASH_WAVE = engine::HashName(AnimationNames::WAVE);

    engine::Ref<engine::Animator> anim;

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Fields(engine::FieldVisitor& fields) override;
};
