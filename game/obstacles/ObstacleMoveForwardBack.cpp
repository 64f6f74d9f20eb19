#include "game/obstacles/ObstacleMoveForwardBack.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ObstacleMoveForwardBack::Fields(engine::FieldVisitor& f) {
    f.Field("forwardEnd", forwardEnd);
    f.Field("backwardEnd", backwardEnd);
    f.Optional("isForward", isForward);
    f.Optional("isSmooth", isSmooth);
    f.Optional("speed", speed);
    f.Optional("MIN_DISTANCE", MIN_DISTANCE);
}

glm::vec3 ObstacleMoveForwardBack::UpAxis() const {
    // The axis as drawn: a mirrored pattern's piece slides the way it visibly points.
    const glm::vec3 up = transform->TransformVector({0.0f, 1.0f, 0.0f});
    const float length = glm::length(up);
    return length > 0.0f ? up / length : glm::vec3(0.0f, 1.0f, 0.0f);
}

void ObstacleMoveForwardBack::Start() {
    tr = transform;
    initPos = transform->Position();
    const glm::vec3 up = UpAxis();
    destPos = initPos + up * forwardEnd;
    // A forward end at the start itself has no direction of its own: it is still the up axis.
    dir = forwardEnd < 0.0f ? -up : up;
}

void ObstacleMoveForwardBack::Update() {
    const glm::vec3 position = transform->Position();
    if (glm::distance(position, destPos) > MIN_DISTANCE) {
        const float dt = engine::Time::deltaTime;
        if (isSmooth) {
            transform->SetPosition(glm::mix(position, destPos, glm::clamp(dt, 0.0f, 1.0f)));
        } else {
            transform->SetPosition(position + dir * speed * dt);
        }
        return;
    }
    const glm::vec3 up = UpAxis();
    destPos = isForward ? initPos - up * backwardEnd : initPos + up * forwardEnd;
    isForward = !isForward;
    dir = -dir;
}
