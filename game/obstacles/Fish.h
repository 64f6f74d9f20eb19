#pragma once
// Fish: living scenery. The game controller sends a pooled fish across the view with
// StartMoving; it swims sideways until it passes its destination, its start band has scrolled
// out below the view, or it reaches the goal line's height, then counts itself off the
// controller's fishCount and goes back to the pool.
//
// Scene data: minSpeed, maxSpeed (required; swimming speed range, world units per second). The
// template's sprite faces right; a fish swimming left is mirrored.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

class Fish final : public engine::Behaviour {
public:
    static constexpr engine::Seconds WS{0.02f};

    engine::Ref<engine::Transform> tr;
    float minSpeed = 1.0f;
    float maxSpeed = 1.0f;
    float speed = 0.0f;  // drawn each time the fish is enabled

    // directionFlag +1 swims right, -1 left. The fish starts at initPos and is done once its x
    // passes destPos_X, or once the bottom of the view is above destPos_Y.
    void StartMoving(int directionFlag, glm::vec3 initPos, float destPos_X, float destPos_Y);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    // Steps by the current frame time but waits WS between steps: the pace is per step.
    engine::Routine Move(int directionFlag, glm::vec3 initPos, float destPos_X, float destPos_Y);
};
