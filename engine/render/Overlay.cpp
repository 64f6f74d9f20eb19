/*
 * Turns 2D drawing in screen pixels into calls on a DrawContext. The world-to-output matrix and
 * the object matrices passed here are identity, so coordinates go through unchanged, with z at 0.
 * Begin has to come before a frame's first draw.
 */
#include "engine/render/Overlay.h"

#include "engine/render/Material.h"
#include "engine/render/ScreenBlur.h"

namespace engine {

OverlayCanvas::OverlayCanvas(DrawList& list) : context_(list, glm::mat4(1.0f)) {}

void OverlayCanvas::Begin() {
    context_.SetWorldToOutput(glm::mat4(1.0f));
}

glm::vec2 OverlayCanvas::Size() const {
    return glm::vec2(context_.OutputSize());
}

void OverlayCanvas::Triangles(const DrawImage& image, std::span<const glm::vec2> positions,
                              std::span<const glm::vec2> uvs, std::span<const glm::vec4> colors,
                              std::span<const int> indices, const Material* material) {
    // The member buffer is refilled on each call and keeps its memory between them.
    positions_.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions_[i] = glm::vec3(positions[i], 0.0f);
    // The white tint leaves the vertex colours as the caller gave them.
    context_.Triangles(material ? *material : *Material::Default(), image, glm::mat4(1.0f),
                       glm::vec4(1.0f), positions_, uvs, colors, indices);
}

void OverlayCanvas::Quad(const DrawImage& image, glm::vec2 min, glm::vec2 max, glm::vec4 color,
                         const Material* material, glm::vec2 uvMin, glm::vec2 uvMax) {
    const glm::vec3 corners[4] = {
        {min.x, min.y, 0.0f}, {max.x, min.y, 0.0f}, {max.x, max.y, 0.0f}, {min.x, max.y, 0.0f}};
    // Listed in the order of the corners, counter-clockwise from `min`, so uvMin lands on `min`
    // and uvMax on `max`.
    const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
    context_.Quad(material ? *material : *Material::Default(), image, glm::mat4(1.0f), corners, uvs,
                  color);
}

void OverlayCanvas::Blur(int iterations, float spread, glm::vec4 dim) {
    context_.List().Blur(iterations, spread, dim);
}

void OverlayCanvas::Blur(const ScreenBlur& blur) {
    // A blur that is off or has no effect adds no command to the list.
    if (!blur.IsActiveAndEnabled() || !blur.HasEffect()) return;
    Blur(blur.ClampedIterations(), blur.ClampedSpread(), blur.dimColor);
}

}  // namespace engine
