/*
 * Sinks the background layers and lowers the moon as the climb advances, and swaps decorations by
 * kind. Awake checks the scene lists, then Initialize attaches the layers, clears progress and
 * switches scrolling on through Toggle. From then on FixedUpdate reads the game manager's progress
 * and places the layers from it, until Toggle or ResetParent clears isOn. The loops over the
 * layers share LayerCount, so lists of unequal length stay within bounds.
 */
#include "game/player/BackgroundScrollDown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"

namespace {
// NONE's own number serves as the count of real kinds, so the kinds must run from 0 and NONE must
// come after them.
constexpr int SCROLL_OBJECT_KIND_COUNT = static_cast<int>(ScrollObject::NONE);
}

void BackgroundScrollDown::Fields(engine::FieldVisitor& f) {
    f.Field("initParent", initParent);
    f.Field("scrollObjectsByType", scrollObjectsByType);
    f.Field("scrollObjects", scrollObjects);
    f.Field("scrollOffsets", scrollOffsets);
    f.Field("cloudBody", cloudBody);
    f.Field("moon", moon);
}

// Unclamped: the slope is zero at t = 0 and t = 1, and t = 0.5 gives 0.125 * 4 = 0.5. Past 1 the
// result keeps growing, so ShowUpProcess clamps it.
float BackgroundScrollDown::SmootherStep(float t) {
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}

void BackgroundScrollDown::Awake() {
    const std::string pathText = gameObject->Path();
    const char* path = pathText.c_str();
    if (!initParent.Get())
        engine::LogError(
            "BackgroundScrollDown %s: field initParent is missing; the layers stay "
            "at the scene root",
            path);
    // Reported but not fatal: three layers with two offsets leave two that scroll.
    if (static_cast<int>(scrollObjects.size()) < SCROLL_OBJECTS_COUNT ||
        static_cast<int>(scrollOffsets.size()) < SCROLL_OBJECTS_COUNT) {
        engine::LogError(
            "BackgroundScrollDown %s: fields scrollObjects (%zu) and scrollOffsets (%zu) need %d "
            "entries each; only %d layers scroll",
            path, scrollObjects.size(), scrollOffsets.size(), SCROLL_OBJECTS_COUNT, LayerCount());
    }
    // A bad offset is replaced here, once, because FixedUpdate multiplies it straight into a
    // layer's position.
    for (std::size_t i = 0; i < scrollOffsets.size(); ++i) {
        if (!std::isfinite(scrollOffsets[i])) {
            engine::LogError(
                "BackgroundScrollDown %s: field scrollOffsets[%zu] is not a number; "
                "that layer does not sink",
                path, i);
            scrollOffsets[i] = 0.0f;
        }
    }
    // A short list is milder than the faults above: Toggle walks the entries that exist, so the
    // kinds beyond the end merely show nothing.
    if (static_cast<int>(scrollObjectsByType.size()) < 2 * SCROLL_OBJECT_KIND_COUNT) {
        engine::LogWarning(
            "BackgroundScrollDown %s: field scrollObjectsByType has %zu entries, %d expected", path,
            scrollObjectsByType.size(), 2 * SCROLL_OBJECT_KIND_COUNT);
    }
}

// The smallest of the three numbers, so an index below it is valid in both lists.
int BackgroundScrollDown::LayerCount() const {
    return std::min({SCROLL_OBJECTS_COUNT, static_cast<int>(scrollObjects.size()),
                     static_cast<int>(scrollOffsets.size())});
}

void BackgroundScrollDown::SetLayersLocal(glm::vec3 position) {
    for (int i = 0; i < LayerCount(); ++i)
        if (engine::Transform* layer = scrollObjects[i].Get()) layer->SetLocalPosition(position);
}

// Places are computed from progress, not added up step by step, so a skipped step leaves no
// lasting error. With offset 4 and progress 0.5 a layer sits at local y = -2.
void BackgroundScrollDown::FixedUpdate() {
    if (!isOn) return;
    const GameManager* manager = GameManager::Instance();
    if (!manager) return;
    const float read = manager->ScrollProgress();
    // A bad reading is dropped before it reaches progress, so the layers keep their last places.
    // It is read again at the next step, and scrolling resumes once the value is finite.
    if (!std::isfinite(read)) {
        // A goal line at the camera's own start height makes the climb's ratio meaningless.
        if (!reportedProgress_) {
            reportedProgress_ = true;
            engine::LogError(
                "BackgroundScrollDown %s: scroll progress is not a number; the "
                "background holds still",
                gameObject->Path().c_str());
        }
        return;
    }
    progress = read;
    // Not clamped: past the goal the layers keep sinking.
    for (int i = 0; i < LayerCount(); ++i)
        if (engine::Transform* layer = scrollObjects[i].Get())
            layer->SetLocalPosition(VECTOR_DOWN * scrollOffsets[i] * progress);
    // Unlike the layers, the moon is clamped and stops at its destination. Halfway, at progress
    // 0.5, its y is 10.304.
    if (engine::Transform* bgMoon = moon.Get())
        bgMoon->SetLocalPosition(
            glm::mix(MOON_INIT_POS, MOON_DEST_POS, std::clamp(progress, 0.0f, 1.0f)));
}

// Parenting comes first because the positions set afterwards are local to the parent.
void BackgroundScrollDown::Initialize(bool isBackgroundShowUp) {
    SetParent();
    progress = 0.0f;
    if (engine::Transform* bgMoon = moon.Get()) bgMoon->SetLocalPosition(MOON_INIT_POS);
    // A rise still running from an earlier call would fight the new start.
    if (showUp_.IsRunning()) StopRoutine(showUp_);
    if (isBackgroundShowUp) {
        showUp_ = StartRoutine(ShowUpProcess());
    } else {
        SetLayersLocal(VECTOR3_ZERO);
    }
    // Besides showing the first decorations, this call is what turns scrolling on.
    Toggle(true, ScrollObject::BG_PLANT_A);
    if (const GameManager* manager = GameManager::Instance()) prevBgIdx = manager->BGIdx();
}

void BackgroundScrollDown::Toggle(bool toggle, ScrollObject type) {
    isOn = toggle;
    const int kind = static_cast<int>(type);
    // NONE equals the count and passes this test as a valid request to show nothing. Other numbers
    // outside the range are turned into NONE, but scrolling still follows toggle.
    if (kind < 0 || kind > SCROLL_OBJECT_KIND_COUNT) {
        engine::LogError("BackgroundScrollDown %s: decoration kind %d does not exist; none shown",
                         gameObject->Path().c_str(), kind);
        type = ScrollObject::NONE;
    }
    const bool showKind = toggle && type != ScrollObject::NONE;
    for (std::size_t i = 0; i < scrollObjectsByType.size(); ++i) {
        engine::GameObject* decoration = scrollObjectsByType[i].Get();
        if (!decoration) continue;
        // Kind 1, for example, activates entries 2 and 3 and deactivates the rest.
        const bool active =
            showKind && (static_cast<int>(i) == 2 * kind || static_cast<int>(i) == 2 * kind + 1);
        decoration->SetActive(active);
    }
    if (engine::Transform* cloud = cloudBody.Get())
        cloud->SetLocalPosition(showKind ? CLOUD_BODY_INIT_POS_INGAME : CLOUD_BODY_INIT_POS_MAIN);
}

void BackgroundScrollDown::SetParent() {
    engine::Transform* parent = initParent.Get();
    for (int i = 0; i < LayerCount(); ++i)
        if (engine::Transform* layer = scrollObjects[i].Get()) layer->SetParent(parent);
}

// Scrolling must stop here: without a parent, the local positions FixedUpdate writes would be
// world positions, and the layers would jump.
void BackgroundScrollDown::ResetParent() {
    isOn = false;
    for (int i = 0; i < LayerCount(); ++i)
        if (engine::Transform* layer = scrollObjects[i].Get()) layer->SetParent(nullptr, true);
}

engine::Routine BackgroundScrollDown::ShowUpProcess() {
    float current = 0.0f;
    do {
        // At speed 1 the rise takes about a second; at current = 0.5 the layers are at y = -10.
        // The last pass may overshoot the end, and the clamp below then lands them exactly on
        // zero.
        current += SHOW_UP_SPEED * engine::Time::deltaTime;
        const float s = SmootherStep(current / SHOW_UP_END);
        SetLayersLocal(
            glm::mix(BACKGROUND_ENDING_SCENE_INIT_POS, VECTOR3_ZERO, std::clamp(s, 0.0f, 1.0f)));
        co_await engine::NextFrame{};
    } while (current < SHOW_UP_END);
}
