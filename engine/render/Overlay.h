#pragma once
// The interface's way onto the screen. After every camera has drawn the world (and its blur),
// the render module asks each registered Overlay, lowest order first, to draw with an
// OverlayCanvas. Canvas coordinates are screen pixels from the bottom-left, like the pointer's;
// uvs span the given image (0..1; values beyond repeat it). Materials are optional (null draws
// plain alpha-blended), and their "_Color", blend and shader apply as they do in the world.
//
//   class CanvasDrawer : public engine::Overlay {
//       void DrawOverlay(engine::OverlayCanvas& canvas) override {
//           canvas.Quad(engine::DrawImage::Of(sprite.get()), {0, 0}, {200, 100}, glm::vec4(1));
//       }
//   };
//   renderModule.AddOverlay(drawer, 0);

#include <span>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawContext.h"

namespace engine {

class Material;
class ScreenBlur;

class OverlayCanvas {
public:
    explicit OverlayCanvas(DrawList& list);
    // Call at the start of each frame's overlays (the output size may have changed).
    void Begin();

    glm::vec2 Size() const;

    void Triangles(const DrawImage& image, std::span<const glm::vec2> positions,
                   std::span<const glm::vec2> uvs, std::span<const glm::vec4> colors,
                   std::span<const int> indices, const Material* material = nullptr);
    // An axis-aligned rectangle from `min` to `max` showing the image (or its uv part).
    void Quad(const DrawImage& image, glm::vec2 min, glm::vec2 max, glm::vec4 color,
              const Material* material = nullptr, glm::vec2 uvMin = glm::vec2(0.0f),
              glm::vec2 uvMax = glm::vec2(1.0f));
    // Blurs and dims everything drawn so far (the world and the interface below this point).
    void Blur(int iterations, float spread, glm::vec4 dim);
    // The same with a ScreenBlur's values, when it is active and enabled.
    void Blur(const ScreenBlur& blur);

    // Full control: local-space triangles with a transform to screen pixels.
    DrawContext& Context() { return context_; }

private:
    DrawContext context_;
    std::vector<glm::vec3> positions_;
};

class Overlay {
public:
    virtual ~Overlay() = default;
    // Once a frame, during rendering.
    virtual void DrawOverlay(OverlayCanvas& canvas) = 0;
};

}  // namespace engine
