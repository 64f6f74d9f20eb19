#include "game/obstacles/MovingObstacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

void MovingObstacle::Fields(engine::FieldVisitor&) {}

void MovingObstacle::Start() {
    tr = transform;
    if (engine::Camera* camera = engine::Camera::Main()) {
        const glm::vec2 screen(engine::Camera::ScreenSize());
        const glm::vec3 corner =
            camera->ScreenToWorldPoint({screen.x, screen.y, camera->transform->Position().z});
        screenBounds = {corner.x, corner.y};
    } else {
        engine::LogError("MovingObstacle %s: no main camera to measure the screen; it stays put",
                         gameObject->Path().c_str());
        return;
    }
    if (const auto* sprite = GetComponent<engine::SpriteRenderer>()) {
        objectWidth = 0.5f * sprite->GetBounds().Size().x;
    } else {
        engine::LogError("MovingObstacle %s: no SpriteRenderer to measure; its centre sweeps",
                         gameObject->Path().c_str());
    }
    lowerLimit_ = objectWidth - screenBounds.x;
    upperLimit_ = screenBounds.x - objectWidth;
    measured_ = true;
    sweep_ = StartRoutine(Sweep());
}

void MovingObstacle::OnEnable() {
    // Deactivation ended the sweep (switching the component off does not); the first start is
    // Start's, once the view is measured.
    if (measured_ && !sweep_.IsRunning()) sweep_ = StartRoutine(Sweep());
}

engine::Routine MovingObstacle::Sweep() {
    while (true) {
        // The piece moves along its own x axis; turn it by where that axis points in the world,
        // not by flipping the sign: a shorter frame after the one that crossed the limit
        // (slow motion) would otherwise flip it back out and leave it stuck beyond the edge.
        const float worldStep = speed_ * (transform->Rotation() * glm::vec3(1.0f, 0.0f, 0.0f)).x;
        const float x = transform->Position().x;
        if ((x < lowerLimit_ && worldStep < 0.0f) || (x > upperLimit_ && worldStep > 0.0f))
            speed_ = -speed_;
        transform->Translate({speed_ * engine::Time::deltaTime, 0.0f, 0.0f}, engine::Space::Self);
        co_await engine::NextFrame{};
    }
}
