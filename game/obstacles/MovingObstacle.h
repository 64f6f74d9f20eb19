#pragma once
// MovingObstacle: a pattern piece that sweeps from one side of the screen to the other and back,
// its edges kept inside the view of a camera centred on x = 0.
//
// Scene data: none of its own. The piece needs a SpriteRenderer (its width sets the turning
// points) and a main camera; both are measured once, when the piece first becomes active. The
// sweep runs for the piece's life: switched off with its stage (the lobby hides the play
// objects) and on again, it carries on from where it was, heading the way it was heading.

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
    void OnEnable() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    engine::Routine Sweep();

    engine::RoutineHandle sweep_;
    bool measured_ = false;
    float lowerLimit_ = 0.0f;
    float upperLimit_ = 0.0f;
    float speed_ = START_SPEED;  // signed, kept for the piece's life
};
