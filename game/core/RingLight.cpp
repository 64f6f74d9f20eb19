/*
 * Grows and fades a sprite in repeated pulses from a single routine that lives while the object is
 * enabled. The routine idles until the game manager is ready, and ends when the manager is gone,
 * the state is DEFAULT, or play has begun by the end of a pause.
 */
#include "game/core/RingLight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"

void RingLight::Awake() {
    tr = transform;
    rd = gameObject->GetComponent<engine::SpriteRenderer>();
    if (!rd.Get())
        engine::LogWarning("RingLight %s: no sprite renderer; the ring only scales",
                           gameObject->Path().c_str());
}

void RingLight::OnEnable() {
    StartRoutine(Wave());
}

void RingLight::OnDisable() {
    // Leaves the ring at zero size and full alpha, so no half-grown pulse shows when the object is
    // next enabled.
    tr->SetLocalScale(VECTOR3_ZERO);
    SetColor(COLOR_WHITE);
    StopAllRoutines();
}

void RingLight::SetColor(glm::vec4 color) {
    if (engine::SpriteRenderer* renderer = rd.Get()) renderer->color = color;
}

engine::Routine RingLight::Wave() {
    glm::vec4 color = COLOR_WHITE;
    SetColor(color);
    // Nothing shows until the first pulse grows out of the moon.
    tr->SetLocalScale(VECTOR3_ZERO);
    float progress = 0.0f;
    while (true) {
        const GameManager* gm = GameManager::Instance();
        if (!gm) co_return;
        // Home from a stage that was waiting for its first throw: no ring over the lobby's egg.
        if (gm->_playerState == PlayerState::DEFAULT) {
            tr->SetLocalScale(VECTOR3_ZERO);
            co_return;
        }
        if (!gm->isReady) {
            co_await engine::NextFrame{};
            continue;
        }
        if (progress < 1.0f) {
            progress += engine::Time::deltaTime;
            // The sine starts fast and eases out, and HEAD_START skips the smallest sizes. At
            // progress 0.5, t is 0.707 + 0.075 = 0.782, giving scale 1.96 and alpha 0.22. The
            // clamp holds t at 1 from about progress 0.75.
            const float t = std::clamp(
                std::sin(progress * std::numbers::pi_v<float> / 2.0f) + HEAD_START, 0.0f, 1.0f);
            color.a = glm::mix(1.0f, 0.0f, t);
            SetColor(color);
            tr->SetLocalScale(glm::mix(VECTOR3_ZERO, glm::vec3(END_SCALE), t));
            co_await engine::NextFrame{};
            continue;
        }
        progress = 0.0f;
        tr->SetLocalScale(VECTOR3_ZERO);
        co_await PULSE_PAUSE;
        // Fetched again because the manager may have gone during the pause. PLAYING is tested only
        // here, so a launch does not cut a pulse short.
        gm = GameManager::Instance();
        if (!gm || gm->_playerState == PlayerState::PLAYING) co_return;
        co_await engine::NextFrame{};
    }
}
