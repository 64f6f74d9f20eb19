#pragma once
// UiMeshWriter: how a graphic writes its triangles. The interface draws with the render
// module's own vertices and textures: a canvas keeps what its graphics wrote in a
// DrawRecording and appends that to each frame's DrawList, so only the render backend ever
// sees the pixels. Points go in the graphic's local space (canvas units, y up) and come out in
// draw-list pixels from the top-left; texture coordinates are the draw list's (v down).

#include <cstdint>
#include <memory>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawList.h"

namespace engine {

// 0..1 channels (clamped; not-a-number reads as 0) as the bytes a vertex carries.
glm::u8vec4 ToColor8(glm::vec4 color);

class UiMeshWriter {
public:
    UiMeshWriter(DrawRecording& mesh, const glm::mat4& localToScreen, glm::u8vec4 color);

    // The texture of the triangles that follow (null: untextured).
    void SetTexture(const std::shared_ptr<const Texture>& texture) {
        if (texture != texture_) texture_ = texture;
    }
    // An axis-aligned quad in local space (y up). uvMin is the texture coordinate of its
    // top-left corner and uvMax of its bottom-right.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax);
    // A fan around points[0] through points[1..count-1], with their uvs.
    void AddFan(const glm::vec2* points, const glm::vec2* uvs, int count);
    // Any triangles: `count` points with their uvs and colours (as vertex bytes, each
    // multiplied with the writer's colour), and indices into them; a triangle with an index
    // outside the points is dropped.
    void AddTriangles(const glm::vec2* points, const glm::vec2* uvs, const glm::u8vec4* colors,
                      int count, const int* indices, int indexCount);

private:
    DrawVertex Vertex(glm::vec2 localPosition, glm::vec2 uv) const;

    DrawRecording& mesh_;
    glm::mat4 localToScreen_;
    glm::u8vec4 color_;
    std::shared_ptr<const Texture> texture_;
    std::uint32_t material_;
};

// World space of the interface is screen pixels from the bottom-left, y up (as
// Input::MousePosition reports them); draw lists are top-left. This turns a graphic's
// local-to-world matrix into local-to-draw-list.
glm::mat4 LocalToScreen(const glm::mat4& localToWorld, int screenHeight);

// The material id and blend every interface triangle draws with: plain alpha blending.
std::uint32_t InterfaceMaterial();

}  // namespace engine
