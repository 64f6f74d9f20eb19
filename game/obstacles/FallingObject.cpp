#include "game/obstacles/FallingObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/core/Enums.h"
#include "game/obstacles/Wall.h"

namespace {

// Halvings of a blocked step when looking for where the piece comes to rest: a step of 5 units
// a second at 60 frames is 0.08, so the piece stops within 0.005 of what it lands on.
constexpr int LANDING_HALVINGS = 4;
// A drop this short that is still blocked means the piece lies on something already.
constexpr float RESTING_DROP = 0.005f;

bool IsWall(const engine::GameObject* object) {
    for (; object; object = object->Parent())
        if (object->GetComponent<Wall>()) return true;
    return false;
}

}  // namespace

void FallingObject::Fields(engine::FieldVisitor& f) {
    f.Optional("rotatingSpeed", rotatingSpeed);
    f.Optional("fallingSpeed", fallingSpeed);
}

void FallingObject::Awake() {
    tr = transform;
    if (engine::Camera* camera = engine::Camera::Main()) {
        yValue_min = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).y - OFFSET;
    } else {
        engine::LogError(
            "FallingObject %s: no main camera to find the bottom of the view; it "
            "falls without end",
            gameObject->Path().c_str());
        yValue_min = std::numeric_limits<float>::lowest();
    }
    // The piece's own round shape is what lands; a piece without one falls through everything.
    if (auto* circle = gameObject->GetComponent<engine::CircleCollider2D>()) {
        const glm::vec3 scale = transform->LossyScale();
        landingRadius_ = circle->Radius() * std::max(std::abs(scale.x), std::abs(scale.y));
        landingOffset_ = circle->Offset();
        landingShape_ = circle;
    }
}

void FallingObject::OnEnable() {
    StartRoutine(Fall());
}

void FallingObject::OnDisable() {
    // Without this, enabling the piece again could leave two falls moving it at once.
    StopAllRoutines();
}

bool FallingObject::Blocked(glm::vec2 centre) {
    engine::Physics2D* physics = engine::Physics2D::Current();
    if (!physics) return false;
    hits_.clear();
    physics->OverlapCircleAll(centre, landingRadius_, hits_);
    for (const engine::Collider2D* hit : hits_) {
        if (hit == landingShape_.Get() || hit->IsTrigger()) continue;
        const engine::GameObject* object = hit->gameObject;
        // The frog is knocked aside, not landed on; the walls only stand beside the stage.
        if (object == gameObject || object->CompareTag(FROG_TAG) || IsWall(object)) continue;
        const engine::RigidBody2D* body = hit->AttachedRigidbody();
        if (body && body->gameObject->CompareTag(FROG_TAG)) continue;
        return true;
    }
    return false;
}

float FallingObject::FreeDrop(glm::vec2 centre, float step) {
    if (!landingShape_.Get() || step <= 0.0f) return step;
    if (!Blocked(centre - glm::vec2(0.0f, step))) return step;
    if (Blocked(centre - glm::vec2(0.0f, RESTING_DROP))) return 0.0f;
    float free = 0.0f, blocked = step;
    for (int i = 0; i < LANDING_HALVINGS; ++i) {
        const float mid = 0.5f * (free + blocked);
        (Blocked(centre - glm::vec2(0.0f, mid)) ? blocked : free) = mid;
    }
    return free;
}

engine::Routine FallingObject::Fall() {
    glm::vec3 p = transform->Position();
    float angle = 0.0f;
    while (transform->Position().y > yValue_min) {
        const float dt = engine::Time::deltaTime;
        const float step = fallingSpeed * dt;
        // A piece resting on a solid one stays there, still, until the support moves away.
        const glm::vec2 centre = glm::vec2(transform->TransformPoint({landingOffset_, 0.0f}));
        const float drop = FreeDrop(centre, step);
        if (drop > 0.0f) {
            angle += rotatingSpeed * dt * (drop / step);
            p.y -= drop;
            transform->SetLocalEulerAngles({0.0f, 0.0f, angle});
            transform->SetPosition(p);
        }
        co_await WS;
    }
}
