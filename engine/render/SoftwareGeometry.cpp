#include "engine/render/SoftwareGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// How far past the output a corner may lie before its triangle is cut to the output: well
// inside what the renderer's 32-bit edge functions hold for any output we make.
constexpr float CUT_REACH = 1024.0f;
// The renderer works in half pixels, so its area is 4 x the cross product in pixels; times a
// texel coordinate it must stay below 2^31. Half of that leaves room for its rounding.
constexpr double TEXEL_PRODUCT_LIMIT = 1073741824.0;  // 2^30
// The grid's cells are never smaller than this (a texture past 2^19 texels a side).
constexpr float MIN_CELL = 16.0f;
// Uvs this close are the same uv.
constexpr float UV_EPSILON = 1e-4f;

float Cross(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

std::uint8_t MixByte(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}

DrawVertex Mix(const DrawVertex& a, const DrawVertex& b, float t) {
    DrawVertex v;
    v.x = a.x + (b.x - a.x) * t;
    v.y = a.y + (b.y - a.y) * t;
    v.r = MixByte(a.r, b.r, t);
    v.g = MixByte(a.g, b.g, t);
    v.b = MixByte(a.b, b.b, t);
    v.a = MixByte(a.a, b.a, t);
    v.u = a.u + (b.u - a.u) * t;
    v.v = a.v + (b.v - a.v) * t;
    return v;
}

// Where the edge between a and b meets the line x = at (or y = at), worked out the same way
// whichever way round the edge is walked and put exactly on the line: the triangles on both
// sides of an edge, or of a line, then get the very same corner, and no pixel along it is left
// out or drawn twice.
bool Before(const DrawVertex& a, const DrawVertex& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

DrawVertex OnLine(const DrawVertex& a, const DrawVertex& b, bool alongX, float at) {
    const DrawVertex& p = Before(b, a) ? b : a;
    const DrawVertex& q = Before(b, a) ? a : b;
    const float fp = (alongX ? p.x : p.y) - at, fq = (alongX ? q.x : q.y) - at;
    DrawVertex v = Mix(p, q, fp / (fp - fq));
    (alongX ? v.x : v.y) = at;
    return v;
}

bool SameColour(const DrawVertex& a, const DrawVertex& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Keeps the part of `in` on one side of the line x = at (alongX) or y = at: the greater side
// when `keepAbove`.
void ClipAtLine(const std::vector<DrawVertex>& in, std::vector<DrawVertex>& out, bool alongX,
                float at, bool keepAbove) {
    out.clear();
    const std::size_t n = in.size();
    const auto kept = [&](const DrawVertex& p) {
        const float d = (alongX ? p.x : p.y) - at;
        return keepAbove ? d >= 0.0f : d <= 0.0f;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const DrawVertex& a = in[i];
        const DrawVertex& b = in[(i + 1) % n];
        if (kept(a)) out.push_back(a);
        if (kept(a) != kept(b)) out.push_back(OnLine(a, b, alongX, at));
    }
    if (out.size() < 3) out.clear();
}

// The renderer's test for two triangles in a row that make an upright rectangle: exactly two
// shared corners, and the corners A (top-left of the newer triangle), B (its bottom-right), C
// (its third) and C2 (the older one's other corner) at the rectangle's corners.
struct Quad {
    int a = -1, b = -1, c = -1, c2 = -1;
};

bool FindQuad(const std::array<int, 3>& prev, const std::array<int, 3>& cur,
              std::span<const DrawVertex> v, Quad& quad) {
    int shared = 0;
    for (int p : prev)
        if (p == cur[0] || p == cur[1] || p == cur[2]) ++shared;
    if (shared != 2) return false;
    const DrawVertex &v0 = v[static_cast<std::size_t>(cur[0])],
                     &v1 = v[static_cast<std::size_t>(cur[1])],
                     &v2 = v[static_cast<std::size_t>(cur[2])];
    if (v0.x <= v1.x && v0.y <= v1.y)
        quad.a = (v0.x <= v2.x && v0.y <= v2.y) ? cur[0] : cur[2];
    else
        quad.a = (v1.x <= v2.x && v1.y <= v2.y) ? cur[1] : cur[2];
    if (v0.x >= v1.x && v0.y >= v1.y)
        quad.b = (v0.x >= v2.x && v0.y >= v2.y) ? cur[0] : cur[2];
    else
        quad.b = (v1.x >= v2.x && v1.y >= v2.y) ? cur[1] : cur[2];
    quad.c = (cur[0] != quad.a && cur[0] != quad.b)   ? cur[0]
             : (cur[1] != quad.a && cur[1] != quad.b) ? cur[1]
                                                      : cur[2];
    quad.c2 = (prev[0] != quad.a && prev[0] != quad.b)   ? prev[0]
              : (prev[1] != quad.a && prev[1] != quad.b) ? prev[1]
                                                         : prev[2];
    const DrawVertex& a = v[static_cast<std::size_t>(quad.a)];
    const DrawVertex& b = v[static_cast<std::size_t>(quad.b)];
    for (int corner : {quad.c, quad.c2}) {
        const DrawVertex& c = v[static_cast<std::size_t>(corner)];
        if (!((a.x == c.x && b.y == c.y) || (a.y == c.y && b.x == c.x))) return false;
    }
    return true;
}

// Whether the renderer takes the pair for a texture copy (one colour, uvs inside), and the copy
// from A's uv to B's uv then shows what the triangles would: u running along x alone, v along
// y alone, and a picture to copy.
bool ReadAsCopy(const Quad& q, std::span<const DrawVertex> v) {
    const DrawVertex& a = v[static_cast<std::size_t>(q.a)];
    for (int corner : {q.b, q.c, q.c2}) {
        const DrawVertex& c = v[static_cast<std::size_t>(corner)];
        if (!SameColour(a, c) || c.u < 0.0f || c.u > 1.0f) return false;
    }
    return a.u >= 0.0f && a.u <= 1.0f;
}

bool CopyShowsTheTriangles(const Quad& q, std::span<const DrawVertex> v) {
    const DrawVertex& a = v[static_cast<std::size_t>(q.a)];
    const DrawVertex& b = v[static_cast<std::size_t>(q.b)];
    if (std::abs(a.u - b.u) <= UV_EPSILON || std::abs(a.v - b.v) <= UV_EPSILON) return false;
    for (int corner : {q.c, q.c2}) {
        const DrawVertex& c = v[static_cast<std::size_t>(corner)];
        const float u = c.x == a.x ? a.u : b.u;
        const float vv = c.y == a.y ? a.v : b.v;
        if (std::abs(c.u - u) > UV_EPSILON || std::abs(c.v - vv) > UV_EPSILON) return false;
    }
    return true;
}

}  // namespace

bool SoftwareGeometry::NeedsCutting(const DrawVertex& a, const DrawVertex& b,
                                    const DrawVertex& c) const {
    for (const DrawVertex* p : {&a, &b, &c}) {
        if (!(p->x >= -CUT_REACH && p->y >= -CUT_REACH && p->x <= output_.x + CUT_REACH &&
              p->y <= output_.y + CUT_REACH))
            return true;
    }
    return false;
}

bool SoftwareGeometry::TooLargeForItsTexels(const DrawVertex& a, const DrawVertex& b,
                                            const DrawVertex& c) const {
    if (textureSide_ <= 0) return false;
    return 4.0 * std::abs(double{Cross(a, b, c)}) * textureSide_ >= TEXEL_PRODUCT_LIMIT;
}

int SoftwareGeometry::AddVertex(const DrawVertex& v) {
    vertices_.push_back(v);
    return static_cast<int>(vertices_.size()) - 1;
}

void SoftwareGeometry::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void SoftwareGeometry::AddCut(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                              int original[3]) {
    const float lowX = std::max(0.0f, std::min({a.x, b.x, c.x}));
    const float highX = std::min(output_.x, std::max({a.x, b.x, c.x}));
    const float lowY = std::max(0.0f, std::min({a.y, b.y, c.y}));
    const float highY = std::min(output_.y, std::max({a.y, b.y, c.y}));
    if (!(lowX < highX && lowY < highY)) return;  // nothing of it in the output
    const int x0 = static_cast<int>(lowX / cell_), x1 = static_cast<int>(highX / cell_);
    const int y0 = static_cast<int>(lowY / cell_), y1 = static_cast<int>(highY / cell_);
    const bool inside = std::min({a.x, b.x, c.x}) >= 0.0f && std::min({a.y, b.y, c.y}) >= 0.0f &&
                        std::max({a.x, b.x, c.x}) <= output_.x &&
                        std::max({a.y, b.y, c.y}) <= output_.y;
    if (inside && x0 == x1 && y0 == y1 && original) {
        AddTriangle(original[0], original[1], original[2]);
        return;
    }
    // Cut along the output's edges and the lines of a grid of cells: an edge shared by two
    // triangles is cut at the same points in both (see OnLine).
    for (int cy = y0; cy <= y1; ++cy) {
        for (int cx = x0; cx <= x1; ++cx) {
            const float left = std::max(0.0f, static_cast<float>(cx) * cell_);
            const float right = std::min(output_.x, static_cast<float>(cx + 1) * cell_);
            const float top = std::max(0.0f, static_cast<float>(cy) * cell_);
            const float bottom = std::min(output_.y, static_cast<float>(cy + 1) * cell_);
            clipA_.assign({a, b, c});
            ClipAtLine(clipA_, clipB_, true, left, true);
            ClipAtLine(clipB_, clipA_, true, right, false);
            ClipAtLine(clipA_, clipB_, false, top, true);
            ClipAtLine(clipB_, clipA_, false, bottom, false);
            if (clipA_.size() < 3) continue;
            const int first = AddVertex(clipA_[0]);
            int previous = AddVertex(clipA_[1]);
            for (std::size_t i = 2; i < clipA_.size(); ++i) {
                const int next = AddVertex(clipA_[i]);
                AddTriangle(first, previous, next);
                previous = next;
            }
        }
    }
}

bool SoftwareGeometry::Separate(std::span<const int> indices, std::span<const DrawVertex> vertices,
                                int firstCut, int lone, std::vector<int>* out) {
    bool found = false;
    std::array<int, 3> prev{-1, -1, -1};
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::array<int, 3> cur{indices[i], indices[i + 1], indices[i + 2]};
        Quad quad;
        if (prev[0] >= 0 && FindQuad(prev, cur, vertices, quad) && ReadAsCopy(quad, vertices)) {
            // Pieces of a cut stay triangles: the copy rounds its size apart from its place and
            // can leave a row between two pieces.
            const bool cut = std::max({quad.a, quad.b, quad.c, quad.c2}) >= firstCut;
            if (!cut && CopyShowsTheTriangles(quad, vertices)) {
                prev = {-1, -1, -1};
            } else {
                found = true;
                if (!out) return true;
                out->insert(out->end(), {lone, lone, lone});
                prev = cur;
            }
        } else {
            prev = cur;
        }
        if (out) out->insert(out->end(), cur.begin(), cur.end());
    }
    return found;
}

bool SoftwareGeometry::Rewrite(std::span<const DrawVertex> vertices, std::span<const int> indices,
                               int textureSide, glm::ivec2 outputSize) {
    textureSide_ = textureSide;
    output_ = glm::vec2(outputSize);
    const std::size_t count = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < count; ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size())
            return false;  // not ours to mend: the renderer refuses the batch as it stands

    const auto corner = [&](std::size_t i) -> const DrawVertex& {
        return vertices[static_cast<std::size_t>(indices[i])];
    };
    const auto misdrawn = [&](std::size_t i) {
        return NeedsCutting(corner(i), corner(i + 1), corner(i + 2)) ||
               TooLargeForItsTexels(corner(i), corner(i + 1), corner(i + 2));
    };
    bool reshape = false;
    for (std::size_t i = 0; i < count && !reshape; i += 3)
        reshape = misdrawn(i);
    if (!reshape &&
        (textureSide_ <= 0 ||
         !Separate(indices.first(count), vertices, static_cast<int>(vertices.size()), -1, nullptr)))
        return false;

    vertices_.assign(vertices.begin(), vertices.end());
    indices_.clear();
    // Cells small enough for every texel product (any piece of a triangle is inside one), or
    // none but the output when the texels are not what needs mending.
    cell_ = std::max(output_.x, output_.y) + 1.0f;
    if (textureSide_ > 0) {
        const float most =
            static_cast<float>(std::sqrt(TEXEL_PRODUCT_LIMIT / (8.0 * textureSide_)));
        cell_ = std::min(cell_, std::max(MIN_CELL, std::floor(most)));
    }
    // Every triangle of the batch is cut on the same lines, so none has a corner in the middle
    // of another's edge (a crack once the renderer rounds the corners to pixels).
    for (std::size_t i = 0; i < count; i += 3) {
        if (!reshape) {
            AddTriangle(indices[i], indices[i + 1], indices[i + 2]);
            continue;
        }
        int original[3] = {indices[i], indices[i + 1], indices[i + 2]};
        AddCut(corner(i), corner(i + 1), corner(i + 2), original);
    }
    if (textureSide_ <= 0) return true;

    // An empty triangle on a corner of its own between every pair the renderer would read as
    // a copy and read wrong: it shares no corner with either, so neither pair is a rectangle.
    // (The pieces of a cut may line up into such pairs too.)
    const int lone = AddVertex(vertices_.front());
    separated_.clear();
    Separate(indices_, vertices_, static_cast<int>(vertices.size()), lone, &separated_);
    indices_.swap(separated_);
    return true;
}

}  // namespace engine
