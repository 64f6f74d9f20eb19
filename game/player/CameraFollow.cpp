/*
 * Eases the camera toward a goal position above the frog, and plays the rise after a stage clear.
 * Start records the home position and measures the screen once; Initialize goes back to that home,
 * so it needs Start to have run. FixedUpdate updates followPos and moves part of the way there,
 * while isFollowing decides whether it or the ending routine drives the camera.
 */
#include "game/player/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/player/BackgroundScrollDown.h"

void CameraFollow::Fields(engine::FieldVisitor& f) {
    f.Field("target", target);
    f.Field("followOffset_Height", followOffset_Height);
    f.Field("damping", damping);
}

// Scales the screen to the reference height and compares half widths. For 1080 x 2400 the half
// width is 432, so the offset is (540 - 432) / 100 = 1.08 units. For 1200 x 2000 it is 576, and
// the offset is negative, -0.36.
CameraFollow::HorizontalFollow CameraFollow::MeasureScreen(int screenWidth, int screenHeight) {
    HorizontalFollow result;
    // At or below the reference height the view already shows the whole stage width.
    if (screenHeight <= STANDARD_SCREEN_HEIGHT || screenWidth <= 0) return result;
    result.isHorizontalMove = true;
    result.currScreenHalfWidth = static_cast<float>(STANDARD_SCREEN_HEIGHT) /
                                 static_cast<float>(screenHeight) *
                                 static_cast<float>(screenWidth) * 0.5f;
    result.followOffset_Width =
        (static_cast<float>(STANDARD_SCREEN_HALF_WIDTH) - result.currScreenHalfWidth) /
        PIXELS_PER_UNIT;
    return result;
}

void CameraFollow::Start() {
    tr = transform;
    scroll = gameObject->GetComponent<BackgroundScrollDown>();
    initPos = transform->Position();
    followPos = glm::vec3(0.0f, 0.0f, initPos.z);

    const glm::ivec2 screen = engine::Camera::ScreenSize();
    const HorizontalFollow measured = MeasureScreen(screen.x, screen.y);
    isHorizontalMove = measured.isHorizontalMove;
    if (isHorizontalMove) {
        currScreenHalfWidth = measured.currScreenHalfWidth;
        followOffset_Width = measured.followOffset_Width;
    }
}

// Each problem passes its own flag, so one report does not silence another, and FixedUpdate can
// call this at every step without flooding the log.
void CameraFollow::ReportOnce(bool& reported, const char* what) {
    if (reported) return;
    reported = true;
    engine::LogError("CameraFollow %s: %s", gameObject->Path().c_str(), what);
}

// The goal is reset along with the position; otherwise the camera would glide off to the height
// reached in the last attempt.
void CameraFollow::Initialize() {
    if (engine::Transform* self = tr.Get()) self->SetPosition(initPos);
    isFollowing = true;
    followPos = initPos;
}

void CameraFollow::FixedUpdate() {
    const GameManager* manager = GameManager::Instance();
    if (!manager || !isFollowing) return;
    const PlayerState state = manager->_playerState;
    if (state != PlayerState::PLAYING && state != PlayerState::STAGECLEAR) return;
    engine::Transform* self = tr.Get();
    if (!self) return;
    const engine::Transform* followed = target.Get();
    if (!followed) {
        ReportOnce(reportedTarget_, "field target is missing; the camera stays put");
        return;
    }

    const glm::vec3 current = self->Position();
    const glm::vec3 targetPos = followed->Position();
    // Compared with where the camera is, not where it is heading: it never goes down.
    if (current.y < targetPos.y + followOffset_Height)
        followPos.y = targetPos.y + followOffset_Height;
    // At exactly x = 0 the side chosen before is kept.
    if (isHorizontalMove) {
        if (targetPos.x < 0.0f) {
            followPos.x = -followOffset_Width;
        } else if (targetPos.x > 0.0f) {
            followPos.x = followOffset_Width;
        }
    }

    // The share of the remaining distance covered in this step: damping 5 with a step of 0.02
    // gives 0.1, so a gap of 2 units closes by 0.2.
    float factor = damping * engine::Time::fixedDeltaTime;
    if (!std::isfinite(factor)) {
        ReportOnce(reportedDamping_, "field damping is not a number; the camera stays put");
        return;
    }
    // Above 1 the camera would overshoot its goal, and below 0 it would back away from it.
    factor = std::clamp(factor, 0.0f, 1.0f);
    self->SetPosition(glm::mix(current, followPos, factor));
}

void CameraFollow::PlayEndingScene() {
    if (ending_.IsRunning()) StopRoutine(ending_);
    ending_ = StartRoutine(EndingSceneProcess());
}

engine::Routine CameraFollow::EndingSceneProcess() {
    // The layers are let go before the camera moves, or they would ride up with it. Following must
    // end too, since FixedUpdate also runs in STAGECLEAR and would pull the camera back.
    if (BackgroundScrollDown* background = scroll.Get()) background->ResetParent();
    isFollowing = false;

    float current = 0.0f;
    const glm::vec3 start = tr.Get() ? tr.Get()->Position() : transform->Position();
    // The x of 0 also recentres a camera that was holding a sideways offset.
    const glm::vec3 destination(0.0f, start.y + ENDING_RISE, start.z);
    while (true) {
        // Tested before moving, so the moon is asked to grow a frame after the camera arrives. The
        // rise takes 0.4 / 0.5 = 0.8 seconds.
        if (current >= ENDING_END) {
            if (GameManager* manager = GameManager::Instance())
                manager->PlayMoonAnimation(MoonAnimation::GROW);
            co_return;
        }
        current += ENDING_SPEED * engine::Time::deltaTime;
        if (engine::Transform* self = tr.Get())
            self->SetPosition(
                glm::mix(start, destination, std::clamp(current / ENDING_END, 0.0f, 1.0f)));
        co_await engine::NextFrame{};
    }
}
