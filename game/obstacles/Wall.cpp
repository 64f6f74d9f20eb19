/*
 * Looks up the main camera once in Start, then follows its height from FixedUpdate.
 */
#include "game/obstacles/Wall.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

void Wall::Fields(engine::FieldVisitor&) {}

void Wall::Start() {
    tr = transform;
    if (engine::Camera* camera = engine::Camera::Main()) {
        cam = camera->transform;
    } else {
        engine::LogError("Wall %s: no main camera to ride with; the walls stay where they are",
                         gameObject->Path().c_str());
    }
}

void Wall::FixedUpdate() {
    // Each step also sets x and z to 0, so any sideways offset belongs on the children.
    if (engine::Transform* camera = cam.Get())
        transform->SetPosition({0.0f, camera->Position().y, 0.0f});
}
