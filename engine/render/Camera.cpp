/*
 * Turns a camera's settings and transform into matrices between world points and screen pixels,
 * and keeps the list from which the main camera is picked. The conversions share one chain, world
 * to view to pixels, and the way back inverts that same matrix, so the two directions agree.
 * Nothing is cached, so a moved transform or a new screen size shows in the next call. The camera
 * list and the screen size are shared by the whole process without a lock.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

glm::ivec2& Screen() {
    static glm::ivec2 size{1080, 1920};
    return size;
}

}  // namespace

Camera::Camera() : runtime_(Runtime::HasCurrent() ? &Runtime::Current() : nullptr) {
    auto& registry = Registry();
    // Remembering the slot lets the destructor leave the list without a search.
    registryIndex_ = registry.size();
    registry.push_back(this);
}

Camera::~Camera() {
    auto& registry = Registry();
    // The last camera fills the freed slot: from A, B, C, removing A leaves C, B. If this camera
    // is the last, it is written over itself and then popped.
    Camera* last = registry.back();
    registry[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    registry.pop_back();
}

const std::vector<Camera*>& Camera::All() {
    return Registry();
}

glm::ivec2 Camera::ScreenSize() {
    return Screen();
}

void Camera::SetScreenSize(glm::ivec2 size) {
    // Keeps at least one pixel each way, since Aspect and WorldToViewportPoint divide by these.
    Screen() = glm::max(size, glm::ivec2(1));
}

float Camera::Aspect() const {
    const glm::ivec2 size = ScreenSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

glm::vec2 Camera::HalfExtents() const {
    // NaN and sizes of zero or less fall back to the smallest view.
    const float halfHeight =
        orthographicSize > MIN_ORTHOGRAPHIC_SIZE ? orthographicSize : MIN_ORTHOGRAPHIC_SIZE;
    // Size 5 on a 1080 x 1920 screen gives 5 * 0.5625 = 2.8125 across and 5 up.
    return {halfHeight * Aspect(), halfHeight};
}

glm::mat4 Camera::WorldToView() const {
    // Position and rotation only: a camera's scale does not zoom.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), transform->Position()) *
                                    glm::mat4_cast(transform->Rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::WorldToScreenMatrix() const {
    const glm::vec2 half = HalfExtents();
    const glm::vec2 screen(ScreenSize());
    // View (-half..half) to pixels (0..size).
    glm::mat4 viewToScreen(1.0f);
    // For those halves, 1080 / 5.625 and 1920 / 10 both give 192 pixels per unit. z is not scaled,
    // so it stays a distance.
    viewToScreen[0][0] = screen.x / (2.0f * half.x);
    viewToScreen[1][1] = screen.y / (2.0f * half.y);
    viewToScreen[3][0] = screen.x * 0.5f;
    viewToScreen[3][1] = screen.y * 0.5f;
    return viewToScreen * WorldToView();
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    return glm::vec3(WorldToScreenMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
    return glm::vec3(glm::inverse(WorldToScreenMatrix()) * glm::vec4(screenPoint, 1.0f));
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewportPoint) const {
    const glm::vec2 screen(ScreenSize());
    return ScreenToWorldPoint(
        {viewportPoint.x * screen.x, viewportPoint.y * screen.y, viewportPoint.z});
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 worldPoint) const {
    const glm::vec2 screen(ScreenSize());
    const glm::vec3 p = WorldToScreenPoint(worldPoint);
    return {p.x / screen.x, p.y / screen.y, p.z};
}

// The corners are taken at view depth 0, so an unrotated camera gives a box with no depth. A
// rolled camera gives a box larger than the view.
Bounds Camera::ViewBounds() const {
    const glm::mat4 viewToWorld = glm::inverse(WorldToView());
    const glm::vec2 half = HalfExtents();
    Bounds bounds;
    for (const glm::vec2 corner : {glm::vec2(-half.x, -half.y), glm::vec2(half.x, -half.y),
                                   glm::vec2(half.x, half.y), glm::vec2(-half.x, half.y)}) {
        bounds.Encapsulate(glm::vec3(viewToWorld * glm::vec4(corner, 0.0f, 1.0f)));
    }
    return bounds;
}

bool Camera::DrawsLayer(int layer) const {
    // Keeps the shift below the 32 bits of the mask.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<std::uint32_t>(cullingMask) >> layer) & 1u;
}

void Camera::Fields(FieldVisitor& f) {
    f.Optional("orthographicSize", orthographicSize);
    f.Optional("backgroundColor", backgroundColor);
    f.Optional("depth", depth);
    f.Optional("clearFlags", clearFlags);
    f.Optional("cullingMask", cullingMask);
}

Camera* Camera::Main() {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    const Runtime* runtime = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    for (Camera* camera : Registry()) {
        if (!camera->IsActiveAndEnabled() || camera->runtime_ != runtime) continue;
        // Strictly lower wins, so at equal depth the camera earlier in the list stays.
        auto better = [&](Camera* current) { return !current || camera->depth < current->depth; };
        if (camera->gameObject->CompareTag("MainCamera") && better(tagged)) tagged = camera;
        if (better(any)) any = camera;
    }
    return tagged ? tagged : any;
}

}  // namespace engine
