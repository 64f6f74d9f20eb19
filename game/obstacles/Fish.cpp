/*
 * Runs one fish's swim as a routine, from being switched on to being handed back. OnEnable draws
 * the speed, so the object must be active before StartMoving starts Move. Move steps the fish
 * until one of its end conditions holds, then counts it off and frees it. OnDisable stops the
 * routine and restores the transform, leaving nothing of the last swim for the next one.
 */
#include "game/obstacles/Fish.h"

#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/player/ObjectPoolManager.h"

void Fish::Fields(engine::FieldVisitor& f) {
    f.Field("minSpeed", minSpeed);
    f.Field("maxSpeed", maxSpeed);
}

void Fish::Awake() {
    tr = transform;
}

void Fish::OnEnable() {
    speed = engine::Random::Range(minSpeed, maxSpeed);
}

void Fish::OnDisable() {
    // Disabling alone would leave the swim running; a fish off duty waits at the origin.
    StopAllRoutines();
    transform->SetPosition({0.0f, 0.0f, 0.0f});
    // Undoes the mirroring: StartMoving sets the scale only for a left swim, so a right swim
    // relies on this reset.
    transform->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void Fish::StartMoving(int directionFlag, glm::vec3 initPos, float destPos_X, float destPos_Y) {
    if (directionFlag == -1) transform->SetLocalScale({-1.0f, 1.0f, 1.0f});
    transform->SetPosition(initPos);
    StartRoutine(Move(directionFlag, initPos, destPos_X, destPos_Y));
}

engine::Routine Fish::Move(int directionFlag, glm::vec3 /*initPos*/, float destPos_X,
                           float destPos_Y) {
    const engine::Camera* camera = engine::Camera::Main();
    const float viewHalf = camera ? camera->orthographicSize : 0.0f;
    // With no goal line, no height ends the swim.
    float goalY = std::numeric_limits<float>::max();
    if (GameManager* gm = GameManager::Instance()) {
        if (const engine::Transform* goal = gm->GoalLine()) goalY = goal->Position().y;
    }

    while (transform->Position().y < goalY) {
        const GameManager* gm = GameManager::Instance();
        // A pause skips only the step; the end checks below still run.
        if (!gm || !gm->isPaused) {
            const float step = static_cast<float>(directionFlag) * speed * engine::Time::deltaTime;
            transform->Translate({step, 0.0f, 0.0f}, engine::Space::Self);
        }
        const float x = transform->Position().x;
        if ((directionFlag == 1 && x > destPos_X) || (directionFlag == -1 && x < destPos_X)) break;
        if (const engine::Camera* view = engine::Camera::Main()) {
            // With the camera at y 10 and viewHalf 5, the view's bottom is 5, so a destPos_Y of 4
            // ends the swim.
            if (destPos_Y < view->transform->Position().y - viewHalf) break;
        }
        co_await WS;
    }

    // ResetFishes zeroes fishCount itself, and OnDisable stops this routine, so a fish it clears
    // is not counted off here as well.
    if (GameManager* gm = GameManager::Instance()) gm->FishGone();
    if (ObjectPoolManager* pools = ObjectPoolManager::Instance()) pools->Free(gameObject);
    // A fish from no pool still leaves the view.
    if (gameObject->ActiveSelf()) gameObject->SetActive(false);
}
