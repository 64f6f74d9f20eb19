#pragma once
// ObstacleMoveHorizontal: a pattern piece that patrols along the world x axis between two world
// x limits.
//
// Scene data: leftEnd, rightEnd (required, world x); speed, isLeft (optional); lineColor and
// displayGuideLine (optional) only colour the designers' guide line and are never read in play.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

class ObstacleMoveHorizontal final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> tr;
    float speed = 7.5f;  // world units per second
    bool isLeft = true;
    float leftEnd = 0.0f;
    float rightEnd = 0.0f;
    glm::vec4 lineColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool displayGuideLine = false;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& fields) override;
};
