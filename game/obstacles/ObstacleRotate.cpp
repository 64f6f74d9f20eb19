/*
 * Turns the piece a little each frame, scaled by frame time.
 */
#include "game/obstacles/ObstacleRotate.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ObstacleRotate::Fields(engine::FieldVisitor& f) {
    f.Optional("speed", speed);
}

void ObstacleRotate::Start() {
    tr = transform;
}

void ObstacleRotate::Update() {
    // Negated: speed 20 over 0.5 seconds gives -10 degrees.
    transform->Rotate({0.0f, 0.0f, -speed * engine::Time::deltaTime}, engine::Space::Self);
}
