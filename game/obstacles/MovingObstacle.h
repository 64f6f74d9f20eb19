#pragma once
// MovingObstacle: a pattern piece that sweeps from one side of the screen to the other and back,
// its edges kept inside the view of a camera centred on x = 0.
//
// Scene data: none of its own. The piece needs a SpriteRenderer (its width sets the turning
// points) and a main camera; both are measured once, when the piece first becomes active.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/vec2.hpp>

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

class MovingObstacle final : public engine::Behaviour {
public:
    static constexpr float START_SPEED = 10.0f;  // world units per second

    engine::Ref<engine::Transform> tr;
    glm::vec2 screenBounds{0.0f};  // world position of the screen's top-right corner
    float objectWidth = 0.0f;      // half the world width of the sprite

    void Start() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    engine::Routine Sweep();
};
