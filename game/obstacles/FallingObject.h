#pragma once
// FallingObject: a pattern piece that drops and spins until it is OFFSET below the bottom edge
// of the view the camera had when the piece was created, then stays there. Every time it is
// enabled it starts a new fall from where it is, angle 0; disabling it stops the fall.
// A piece with a round collider lands on the solid pieces below it (not on triggers, the frog or
// the walls) and rests there, without spinning, for as long as something holds it up.
// A pattern's FallingObjectRelease decides when its pieces are enabled.
//
// Scene data: rotatingSpeed, fallingSpeed (optional). Needs a main camera at creation.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class FieldVisitor;
class Transform;
}  // namespace engine

class FallingObject final : public engine::Behaviour {
public:
    static constexpr engine::Seconds WS{0.02f};
    static constexpr float OFFSET = 3.0f;

    float rotatingSpeed = 100.0f;  // degrees per second
    float fallingSpeed = 5.0f;     // world units per second
    engine::Ref<engine::Transform> tr;
    float yValue_min = 0.0f;  // world y at or below which the fall ends

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    // Steps by the current frame time but waits WS between steps, so at high frame rates it
    // covers less than fallingSpeed per second: the pace the patterns were tuned with.
    engine::Routine Fall();
    // How far of `step` the round shape centred at `centre` may drop before it touches a solid.
    float FreeDrop(glm::vec2 centre, float step);
    bool Blocked(glm::vec2 centre);

    engine::Ref<engine::CircleCollider2D> landingShape_;
    float landingRadius_ = 0.0f;
    glm::vec2 landingOffset_{0.0f};
    std::vector<engine::Collider2D*> hits_;
};
