#pragma once
// ObstacleRotate: a pattern piece that spins about its own z axis, clockwise on screen for a
// positive speed.
//
// Scene data: speed (optional, degrees per second).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

class ObstacleRotate final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> tr;
    float speed = 20.0f;  // degrees per second

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& fields) override;
};
