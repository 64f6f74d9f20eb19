#pragma once
// SoftwareGeometry: one batch of triangles made safe for SDL's software renderer (the offscreen
// screenshots, and windows without a graphics driver), which draws some triangles other than
// their corners say:
//
// - Two triangles in a row that make an upright rectangle are drawn as one texture copy from
//   the uvs of two opposite corners. A picture turned a quarter (a thorn on its side) comes out
//   unturned and squashed into the box. Such pairs are kept apart by an empty triangle.
// - Texel positions are worked out in 32-bit integers from the triangle's area times a corner's
//   texel: past about 2^31 the picture slides off its triangle (a hard diagonal edge through a
//   large soft glow). Such a batch is cut to the output and into cells small enough.
// - Edge functions are 32-bit products of coordinates: a triangle reaching far past the output
//   overflows them, so it is cut to the output first.
//
// What other renderers draw is the same triangles; only this one needs them rewritten.

#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/DrawList.h"

namespace engine {

class SoftwareGeometry {
public:
    // Rewrites one batch (indices from its first vertex) for an output of `outputSize` pixels
    // and a texture whose longer side is `textureSide` texels (0: untextured). False when the
    // batch can be drawn as it is; true with the batch to draw in Vertices() and Indices().
    bool Rewrite(std::span<const DrawVertex> vertices, std::span<const int> indices,
                 int textureSide, glm::ivec2 outputSize);

    std::span<const DrawVertex> Vertices() const { return vertices_; }
    std::span<const int> Indices() const { return indices_; }

private:
    using Polygon = std::vector<DrawVertex>;

    bool NeedsCutting(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) const;
    bool TooLargeForItsTexels(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) const;
    // Appends the part of a triangle inside the output, cut into the cells of the grid it
    // crosses; one that lies in one cell keeps its `original` corners.
    void AddCut(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, int original[3]);
    void AddTriangle(int a, int b, int c);
    int AddVertex(const DrawVertex& v);
    // Walks the triangles as the renderer does; true when it would read a pair as a texture
    // copy and read it wrong. With `out`, writes the triangles there with the empty triangle
    // (three times the corner `lone`) between every such pair, and between every pair with a
    // corner of a cut (from `firstCut` on).
    static bool Separate(std::span<const int> indices, std::span<const DrawVertex> vertices,
                         int firstCut, int lone, std::vector<int>* out);

    int textureSide_ = 0;
    glm::vec2 output_{0.0f};
    float cell_ = 0.0f;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::vector<int> separated_;
    Polygon clipA_, clipB_;
};

}  // namespace engine
