#pragma once
// Wall: the side walls, one object at x = 0 whose children carry the colliders. Each physics
// step it rides to the camera's height, so the frog always has walls beside the view.
//
// Scene data: none of its own; the colliders are children laid out in the scene. Needs a main
// camera when first active.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

class Wall final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> tr;
    engine::Ref<engine::Transform> cam;

    void Start() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& fields) override;
};
