#pragma once
// ToggleObjects: the starting platform the frog waits on. It scales in and out with the stage
// transitions.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Hash.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

class ToggleObjects final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> startingObj;
    engine::Ref<engine::Animator> anim;
    bool isOn = true;

    static constexpr int HASH_SCALE_UP = engine::HashName(STARTING_POINT_TRIGGERS[1]);
    static constexpr int HASH_SCALE_DOWN = engine::HashName(STARTING_POINT_TRIGGERS[0]);

    // `isScaling` is kept for the callers; the clip does the scaling either way.
    void Activate(bool isScaling, StartingPointAnimation state);
    // The up-to-down transition is the moon's to fire, so it does nothing here.
    void PlayAnim(StartingPointAnimation state);

    void Fields(engine::FieldVisitor& fields) override;
};
