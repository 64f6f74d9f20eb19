#pragma once
// ObstacleMoveForwardBack: a pattern piece that shuttles along its own up axis between a forward
// and a backward end, turning MIN_DISTANCE short of each. Smooth mode eases into each end;
// linear mode keeps a constant speed.
//
// Scene data: forwardEnd, backwardEnd (required; distances from the start along and against
// the up axis); isForward, isSmooth, speed, MIN_DISTANCE (optional). The up axis is the one the
// piece shows on screen, so a mirrored pattern mirrors the track too.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

class ObstacleMoveForwardBack final : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> tr;
    glm::vec3 initPos{0.0f};
    glm::vec3 destPos{0.0f};
    glm::vec3 dir{0.0f};
    bool isForward = true;
    bool isSmooth = true;
    float speed = 4.0f;  // world units per second, linear mode
    float forwardEnd = 0.0f;
    float backwardEnd = 0.0f;
    float MIN_DISTANCE = 2.0f;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    glm::vec3 UpAxis() const;
};
