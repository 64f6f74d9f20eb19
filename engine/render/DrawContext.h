#pragma once
// DrawContext: how renderers (and the interface, through OverlayCanvas) put triangles into the
// frame's DrawList. It places local-space geometry through a transform, applies the material
// (its colour, blend and shader) and maps uvs into the image, splitting triangles where uvs
// repeat the image, since backends only take uvs within it.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace engine {

// The part of a texture that uvs 0..1 span (v up). No texture: untextured (white).
struct DrawImage {
    std::shared_ptr<const Texture> texture;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};

    static DrawImage Of(const Sprite* sprite);
    static DrawImage Of(std::shared_ptr<const Texture> texture);
};

class DrawContext {
public:
    // `worldToOutput` maps world positions to output pixels from the BOTTOM-left (what
    // Camera::WorldToScreenMatrix gives; identity for screen-space drawing).
    DrawContext(DrawList& list, const glm::mat4& worldToOutput);
    // Switches the mapping (a context is kept across cameras and frames to keep its buffers).
    void SetWorldToOutput(const glm::mat4& worldToOutput);

    DrawList& List() { return list_; }
    // The mapping in use: world positions to draw-list pixels from the top-left.
    const glm::mat4& WorldToDraw() const { return worldToDraw_; }
    glm::ivec2 OutputSize() const { return list_.OutputSize(); }

    // Triangles in local space, placed by `localToWorld`. `uvs` and `colors` may be empty
    // (zero, white) or hold one entry per position. Every colour is multiplied by `tint` and by
    // the material's "_Color". Indices outside the positions are skipped.
    void Triangles(const Material& material, const DrawImage& image, const glm::mat4& localToWorld,
                   glm::vec4 tint, std::span<const glm::vec3> positions,
                   std::span<const glm::vec2> uvs, std::span<const glm::vec4> colors,
                   std::span<const int> indices);

    // Two triangles: corners in local space in the order bottom-left, bottom-right, top-right,
    // top-left, with their uvs.
    void Quad(const Material& material, const DrawImage& image, const glm::mat4& localToWorld,
              const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color);

private:
    struct Corner {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    using Polygon = std::vector<Corner>;

    void Emit(const Material& material, const DrawImage& image, const glm::mat4& toOutput,
              std::span<const Corner> corners, std::span<const int> indices);
    // Emit over `count` corners that `cornerAt(i)` gives.
    template <class CornerAt>
    void EmitCorners(const Material& material, const DrawImage& image, const glm::mat4& toOutput,
                     std::size_t count, std::span<const int> indices, CornerAt cornerAt);
    void ClipAndEmit(const Material& material, const DrawImage& image, const glm::mat4& toOutput,
                     const Corner (&triangle)[3]);

    DrawList& list_;
    glm::mat4 worldToDraw_;  // to pixels from the top-left

    // Scratch, kept between calls so drawing does not allocate once warm.
    std::vector<Corner> corners_;
    std::vector<int> indices_;
    Polygon clipA_, clipB_, piece_, sector_;
    std::vector<Corner> polygonOut_;
    std::vector<int> polygonIndices_;
};

}  // namespace engine
