/*
 * Each frame first settles the direction from the limits, then moves along world x by speed times
 * frame time.
 */
#include "game/obstacles/ObstacleMoveHorizontal.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ObstacleMoveHorizontal::Fields(engine::FieldVisitor& f) {
    f.Field("leftEnd", leftEnd);
    f.Field("rightEnd", rightEnd);
    f.Optional("speed", speed);
    f.Optional("isLeft", isLeft);
    f.Optional("lineColor", lineColor);
    f.Optional("displayGuideLine", displayGuideLine);
}

void ObstacleMoveHorizontal::Start() {
    tr = transform;
}

void ObstacleMoveHorizontal::Update() {
    const float x = transform->Position().x;
    // Testing isLeft too prevents repeated flips beyond a limit: with leftEnd -2, a piece at -2.1
    // turns right once and keeps going.
    if (isLeft && x <= leftEnd) {
        isLeft = false;
    } else if (!isLeft && x >= rightEnd) {
        isLeft = true;
    }
    const float step = (isLeft ? -1.0f : 1.0f) * speed * engine::Time::deltaTime;
    transform->Translate({step, 0.0f, 0.0f}, engine::Space::World);
}
