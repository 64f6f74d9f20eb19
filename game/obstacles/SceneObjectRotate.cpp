/*
 * Adds a yaw step scaled by frame time, so frame rate leaves the pace unchanged.
 */
#include "game/obstacles/SceneObjectRotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void SceneObjectRotate::Fields(engine::FieldVisitor&) {}

void SceneObjectRotate::Update() {
    transform->Rotate({0.0f, SPEED * engine::Time::deltaTime, 0.0f}, engine::Space::Self);
}
