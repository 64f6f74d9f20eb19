#pragma once
// Coin: a pickup worth one coin. It spins at a slightly random pace; when the frog enters its
// trigger it adds the coin to the purse, shows an "Effect_Getcoin" burst from the pool and
// hides itself, so it can only be taken once per built pattern.
//
// Scene data: none of its own. Needs a trigger collider and an Animator with the float "speed"
// on the same object.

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

class Coin final : public engine::Behaviour {
public:
    static constexpr std::string_view FROG_TAG = ::FROG_TAG;
    static constexpr std::string_view EFFECT_GETCOIN = "Effect_Getcoin";
    static constexpr int HASH_SPEED = engine::HashName(AnimationNames::SPEED);
    static constexpr float SPEED_MIN = 0.8f;
    static constexpr float SPEED_MAX = 1.2f;

    engine::Ref<engine::Transform> tr;
    engine::Ref<engine::Animator> anim;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    bool reportedNoEffect_ = false;
};
