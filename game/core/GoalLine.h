#pragma once
// GoalLine: the line at the top of a stage. The frog crossing it clears the stage; the goal
// effect bursts where the frog went through.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

class GoalLine final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> lineEffect;
    engine::Ref<engine::Animator> lineAnim;

    static constexpr std::string_view FROG_TAG = ::FROG_TAG;
    static constexpr std::string_view HASH_GOAL = AnimationNames::GOAL;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Fields(engine::FieldVisitor& fields) override;
};
