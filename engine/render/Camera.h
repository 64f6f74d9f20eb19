#pragma once
// Camera: an orthographic view of the world. It looks along its forward axis (+z) and shows
// orthographicSize world units above and below its centre; the width follows the screen's
// aspect. Screen points are pixels from the bottom-left (as Input reports the pointer), with z
// the distance in front of the camera. Cameras draw in depth order (lower first), each clearing
// the screen to its background colour first unless told not to.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class Runtime;

enum class CameraClearFlags : std::uint8_t { SolidColor, Nothing };

class Camera final : public Behaviour {
public:
    static constexpr float MIN_ORTHOGRAPHIC_SIZE = 1e-4f;

    Camera();
    ~Camera() override;

    float orthographicSize = 5.0f;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};  // drawn opaque
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;  // bit n: objects on layer n are drawn

    // The size of the screen every camera shows, in pixels. The render module sets it from its
    // backend each frame; before that it is a portrait 1080 x 1920.
    static glm::ivec2 ScreenSize();
    static void SetScreenSize(glm::ivec2 size);

    int PixelWidth() const { return ScreenSize().x; }
    int PixelHeight() const { return ScreenSize().y; }
    float Aspect() const;

    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
    // Viewport points: 0..1 across the screen from the bottom-left.
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewportPoint) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 worldPoint) const;

    // World to screen pixels (x, y from the bottom-left; z the distance in front).
    glm::mat4 WorldToScreenMatrix() const;
    // The part of the world in view, as a box.
    Bounds ViewBounds() const;
    bool DrawsLayer(int layer) const;

    void Fields(FieldVisitor& f) override;

    // Of the current runtime: the active camera tagged "MainCamera" with the lowest depth;
    // without one, the active camera with the lowest depth; nullptr when no camera is active.
    static Camera* Main();
    // Every camera alive (active or not), in no particular order.
    static const std::vector<Camera*>& All();
    // The runtime that was current when the camera was made.
    const Runtime* OwnerRuntime() const { return runtime_; }

private:
    glm::mat4 WorldToView() const;
    glm::vec2 HalfExtents() const;

    std::size_t registryIndex_ = 0;
    const Runtime* runtime_ = nullptr;
};

}  // namespace engine
