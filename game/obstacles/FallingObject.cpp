/*
 * Awake fixes the height at which a fall ends, and each enabling starts a Fall routine that moves
 * and turns the piece step by step until it gets there.
 */
#include "game/obstacles/FallingObject.h"

#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void FallingObject::Fields(engine::FieldVisitor& f) {
    f.Optional("rotatingSpeed", rotatingSpeed);
    f.Optional("fallingSpeed", fallingSpeed);
}

void FallingObject::Awake() {
    tr = transform;
    if (engine::Camera* camera = engine::Camera::Main()) {
        // Screen y 0 is the bottom edge: if that lies at world y -5, the fall ends at -8.
        yValue_min = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).y - OFFSET;
    } else {
        engine::LogError(
            "FallingObject %s: no main camera to find the bottom of the view; it "
            "falls without end",
            gameObject->Path().c_str());
        yValue_min = std::numeric_limits<float>::lowest();
    }
}

void FallingObject::OnEnable() {
    StartRoutine(Fall());
}

void FallingObject::OnDisable() {
    // Without this, enabling the piece again could leave two falls moving it at once.
    StopAllRoutines();
}

engine::Routine FallingObject::Fall() {
    // The position is tracked in this copy and written back whole, so a move made by other code
    // during the fall is overwritten at the next step.
    glm::vec3 p = transform->Position();
    float angle = 0.0f;
    while (transform->Position().y > yValue_min) {
        const float dt = engine::Time::deltaTime;
        angle += rotatingSpeed * dt;
        p.y -= fallingSpeed * dt;
        transform->SetLocalEulerAngles({0.0f, 0.0f, angle});
        transform->SetPosition(p);
        co_await WS;
    }
}
