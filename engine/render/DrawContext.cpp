/*
 * Turns quads and indexed triangles given in local space into vertices and indices appended to a
 * DrawList, in draw pixels measured from the top-left. Triangles either copies the caller's arrays
 * out as one block, or, when something has to be cut, sends each triangle through ClipAndEmit.
 * That step cuts it to the swept part of a radial fill, splits it where its uvs cross whole
 * numbers, and passes the pieces to Emit. Both paths end in EmitCorners, the one place where
 * positions are transformed, uvs mapped into the image and colours packed. The polygon buffers are
 * members that later calls overwrite, so one context cannot serve two threads at once.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Uvs this close outside 0..1 count as inside (rounding in the callers' arithmetic).
constexpr float UV_TOLERANCE = 1e-4f;
// A triangle that would repeat its image more often than this is clamped instead of split.
constexpr int MAX_REPEAT_CELLS = 4096;

inline float Clamp01(float x) {
    return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f;  // NaN reads as 0
}

// Rounds to nearest: 0.5 gives 127.5 + 0.5, so 128. Clamping comes first because converting a
// float outside the byte's range is undefined.
inline std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(Clamp01(channel) * 255.0f + 0.5f);
}

bool UvInside(glm::vec2 uv) {
    return uv.x >= -UV_TOLERANCE && uv.y >= -UV_TOLERANCE && uv.x <= 1.0f + UV_TOLERANCE &&
           uv.y <= 1.0f + UV_TOLERANCE;
}

// Keeps the part of `in` where f >= 0 (f linear over the polygon), into `out`.
template <class Corner, class F>
void ClipHalfPlane(const std::vector<Corner>& in, std::vector<Corner>& out, F f) {
    // `out` is emptied before `in` is read, so the two must be different vectors.
    out.clear();
    const std::size_t n = in.size();
    if (n < 3) return;
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % n];
        const float fa = f(a);
        const float fb = f(b);
        if (fa >= 0.0f) out.push_back(a);
        // The edge crosses the border, so a corner is added on it. With fa = 3 and fb = -1, t is
        // 0.75, three quarters of the way from a to b. The signs differ here, so the divisor
        // cannot be zero.
        if ((fa >= 0.0f) != (fb >= 0.0f)) {
            const float t = fa / (fa - fb);
            out.push_back({glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t),
                           glm::mix(a.color, b.color, t)});
        }
    }
    // Fewer than three corners enclose no area. An empty result also passes straight through
    // further clips, so callers can chain them and test only the last.
    if (out.size() < 3) out.clear();
}

}  // namespace

// Without a sprite or its texture the result has no texture, which later turns off repeat
// splitting.
DrawImage DrawImage::Of(const Sprite* sprite) {
    if (!sprite || !sprite->texture) return {};
    return {sprite->texture, sprite->UvMin(), sprite->UvMax()};
}

DrawImage DrawImage::Of(std::shared_ptr<const Texture> texture) {
    return {std::move(texture), glm::vec2(0.0f), glm::vec2(1.0f)};
}

DrawContext::DrawContext(DrawList& list, const glm::mat4& worldToOutput) : list_(list) {
    SetWorldToOutput(worldToOutput);
}

void DrawContext::SetWorldToOutput(const glm::mat4& worldToOutput) {
    // Output pixels from the bottom-left to draw pixels from the top-left.
    glm::mat4 flip(1.0f);
    // Gives y' = height - y: in an output 1920 high, y = 100 becomes 1820. The height is read now,
    // so a later change of output size needs another call.
    flip[1][1] = -1.0f;
    flip[3][1] = static_cast<float>(list_.OutputSize().y);
    worldToDraw_ = flip * worldToOutput;
}

void DrawContext::Quad(const Material& material, const DrawImage& image,
                       const glm::mat4& localToWorld, const glm::vec3 (&corners)[4],
                       const glm::vec2 (&uvs)[4], glm::vec4 color) {
    // The corners must run around the outline, since the two triangles share the diagonal from 0
    // to 2.
    static constexpr int QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};
    Triangles(material, image, localToWorld, color, corners, uvs, {}, QUAD_INDICES);
}

void DrawContext::Triangles(const Material& material, const DrawImage& image,
                            const glm::mat4& localToWorld, glm::vec4 tint,
                            std::span<const glm::vec3> positions, std::span<const glm::vec2> uvs,
                            std::span<const glm::vec4> colors, std::span<const int> indices) {
    if (positions.empty() || indices.size() < 3) return;
    const glm::mat4 toOutput = worldToDraw_ * localToWorld;
    const glm::vec4 color = tint * material.Color();
    // An array whose length differs from the positions is ignored as a whole: uvs then read as 0,
    // and colours as the tint alone.
    const bool hasUvs = uvs.size() == positions.size();
    const bool hasColors = colors.size() == positions.size();

    bool uvsInside = true;
    if (hasUvs) {
        for (const glm::vec2& uv : uvs)
            if (!UvInside(uv)) {
                uvsInside = false;
                break;
            }
    }
    // A trailing incomplete triangle is dropped: 8 indices draw as 6.
    const std::size_t triangleIndices = indices.size() - indices.size() % 3;
    // EmitCorners copies indices unchecked, so one bad index rules out the direct path for the
    // whole call. The slower path then skips just the triangles that use it.
    bool indicesValid = true;
    for (std::size_t i = 0; i < triangleIndices; ++i) {
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= positions.size()) {
            indicesValid = false;
            break;
        }
    }

    const bool plain = material.shader == MaterialShader::Standard &&
                       (uvsInside || !image.texture) && indicesValid;
    if (plain) {
        // Straight from the caller's arrays: nothing is cut, so no corners need keeping.
        EmitCorners(material, image, toOutput, positions.size(), indices.first(triangleIndices),
                    [&](std::size_t i) {
                        return Corner{positions[i], hasUvs ? uvs[i] : glm::vec2(0.0f),
                                      hasColors ? colors[i] * color : color};
                    });
        return;
    }
    // Tint and material colour are applied here, before any cutting, so new corners on cut edges
    // blend finished colours.
    corners_.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Corner& c = corners_[i];
        c.position = positions[i];
        c.uv = hasUvs ? uvs[i] : glm::vec2(0.0f);
        c.color = hasColors ? colors[i] * color : color;
    }
    for (std::size_t i = 0; i + 2 < triangleIndices; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const int count = static_cast<int>(positions.size());
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        const Corner triangle[3] = {corners_[static_cast<std::size_t>(a)],
                                    corners_[static_cast<std::size_t>(b)],
                                    corners_[static_cast<std::size_t>(c)]};
        ClipAndEmit(material, image, toOutput, triangle);
    }
}

void DrawContext::Emit(const Material& material, const DrawImage& image, const glm::mat4& toOutput,
                       std::span<const Corner> corners, std::span<const int> indices) {
    EmitCorners(material, image, toOutput, corners.size(), indices,
                [&](std::size_t i) -> const Corner& { return corners[i]; });
}

template <class CornerAt>
void DrawContext::EmitCorners(const Material& material, const DrawImage& image,
                              const glm::mat4& toOutput, std::size_t count,
                              std::span<const int> indices, CornerAt cornerAt) {
    // Room is taken for every corner, including those no index refers to, so corner i stays at
    // vertex i of the block.
    DrawList::Block block = list_.Append(image.texture, material.Id(), material.blend,
                                         static_cast<int>(count), static_cast<int>(indices.size()));
    // An orthographic view: x and y are affine in the position, so two rows of the matrix do.
    const float ax = toOutput[0][0], bx = toOutput[1][0], cx = toOutput[2][0], dx = toOutput[3][0];
    const float ay = toOutput[0][1], by = toOutput[1][1], cy = toOutput[2][1], dy = toOutput[3][1];
    const glm::vec2 uvMin = image.uvMin;
    const glm::vec2 uvSpan = image.uvMax - image.uvMin;
    for (std::size_t i = 0; i < count; ++i) {
        // When cornerAt returns by value, this const reference keeps the temporary alive for the
        // whole iteration.
        const Corner& c = cornerAt(i);
        const glm::vec3& p = c.position;
        // The corner's uv is clamped to the image, then mapped into its part of the texture: 0.5
        // in an image spanning 0.25 to 0.5 becomes 0.375. Without the inner clamp, a uv past the
        // edge would sample neighbouring parts of the texture.
        const float u = Clamp01(uvMin.x + Clamp01(c.uv.x) * uvSpan.x);
        const float v = Clamp01(uvMin.y + Clamp01(c.uv.y) * uvSpan.y);
        DrawVertex& out = block.vertices[i];
        out.x = SafeDrawCoordinate(ax * p.x + bx * p.y + cx * p.z + dx);
        out.y = SafeDrawCoordinate(ay * p.x + by * p.y + cy * p.z + dy);
        out.r = ToByte(c.color.r);
        out.g = ToByte(c.color.g);
        out.b = ToByte(c.color.b);
        out.a = ToByte(c.color.a);
        out.u = u;
        // Image v counts up from the bottom, while the draw list takes it from the top.
        out.v = 1.0f - v;
    }
    for (std::size_t i = 0; i < indices.size(); ++i)
        block.indices[i] = block.baseVertex + indices[i];
}

void DrawContext::ClipAndEmit(const Material& material, const DrawImage& image,
                              const glm::mat4& toOutput, const Corner (&triangle)[3]) {
    // Draws a polygon as a fan around corner 0: five corners give 0 1 2, 0 2 3 and 0 3 4. This
    // needs a convex polygon, which a triangle cut by half-planes always is.
    auto emitPolygon = [&](const Polygon& polygon) {
        if (polygon.size() < 3) return;
        polygonIndices_.clear();
        for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i) {
            polygonIndices_.push_back(0);
            polygonIndices_.push_back(i);
            polygonIndices_.push_back(i + 1);
        }
        Emit(material, image, toOutput, polygon, polygonIndices_);
    };

    // Splits a polygon where its uvs cross whole numbers, moving each piece's uvs into 0..1.
    auto emitRepeated = [&](const Polygon& polygon) {
        bool inside = true;
        glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (const Corner& c : polygon) {
            lo = glm::min(lo, c.uv);
            hi = glm::max(hi, c.uv);
            if (!UvInside(c.uv)) inside = false;
        }
        if (inside || !image.texture) {
            emitPolygon(polygon);
            return;
        }
        // Whole cells the uvs touch; a polygon flat in u or v still gets its one cell.
        const double uFrom = std::floor(double{lo.x} + UV_TOLERANCE);
        const double vFrom = std::floor(double{lo.y} + UV_TOLERANCE);
        const double uTo = std::max(uFrom + 1.0, std::ceil(double{hi.x} - UV_TOLERANCE));
        const double vTo = std::max(vFrom + 1.0, std::ceil(double{hi.y} - UV_TOLERANCE));
        const double cells = (uTo - uFrom) * (vTo - vFrom);
        // NaN would slip through the comparisons, hence the separate finite test. The limits also
        // keep the casts to int in range and the cell numbers exact as floats.
        if (!std::isfinite(cells) || cells > MAX_REPEAT_CELLS || std::abs(uFrom) > 1e6 ||
            std::abs(vFrom) > 1e6) {
            emitPolygon(polygon);  // Emit clamps the uvs
            return;
        }
        const int u0 = static_cast<int>(uFrom), u1 = static_cast<int>(uTo);
        const int v0 = static_cast<int>(vFrom), v1 = static_cast<int>(vTo);
        for (int u = u0; u < u1; ++u) {
            for (int v = v0; v < v1; ++v) {
                const float fu = static_cast<float>(u), fv = static_cast<float>(v);
                // Four cuts leave the part inside this cell. The buffers alternate so that no cut
                // reads what it writes, and `polygon` must be none of them because every cell
                // starts from it again.
                ClipHalfPlane(polygon, clipA_, [fu](const Corner& c) { return c.uv.x - fu; });
                ClipHalfPlane(clipA_, clipB_, [fu](const Corner& c) { return fu + 1.0f - c.uv.x; });
                ClipHalfPlane(clipB_, clipA_, [fv](const Corner& c) { return c.uv.y - fv; });
                ClipHalfPlane(clipA_, piece_, [fv](const Corner& c) { return fv + 1.0f - c.uv.y; });
                // The cells cover the bounding box of the uvs, so a slanted polygon can miss some
                // of them.
                if (piece_.size() < 3) continue;
                // Only the uvs shift, as 2.25 in cell 2 becomes 0.25; the positions stay, so the
                // pieces still join up.
                for (Corner& c : piece_)
                    c.uv -= glm::vec2(fu, fv);
                emitPolygon(piece_);
            }
        }
    };

    Polygon& whole = polygonOut_;
    whole.assign(triangle, triangle + 3);
    if (material.shader != MaterialShader::RadialFill) {
        emitRepeated(whole);
        return;
    }

    // The swept part, clockwise from straight up around the local origin, in sectors of at most
    // a quarter turn: each is the meeting of two half-planes through the origin.
    const float progress = material.GetFloat(Material::PROGRESS);
    // Written as a negation so that NaN also draws nothing.
    if (!(progress > 0.0f)) return;
    if (progress >= 1.0f) {
        emitRepeated(whole);
        return;
    }
    const float sweep = progress * glm::two_pi<float>();
    const float quarter = glm::half_pi<float>();
    Polygon& sector = sector_;
    // Progress 0.4 sweeps 144 degrees: one sector from 0 to 90, another from 90 to 144. A single
    // pair of half-planes could not describe a sweep beyond 180 degrees.
    for (float start = 0.0f; start < sweep; start += quarter) {
        const float end = std::min(start + quarter, sweep);
        // Sine goes to x and cosine to y, so angle 0 points up and growing angles turn clockwise.
        // The cuts use local positions, so the fill turns with the object.
        const glm::vec2 from(std::sin(start), std::cos(start));
        const glm::vec2 to(std::sin(end), std::cos(end));
        // Clockwise of `from`, counterclockwise of `to`.
        ClipHalfPlane(whole, clipB_, [from](const Corner& c) {
            return -(from.x * c.position.y - from.y * c.position.x);
        });
        ClipHalfPlane(clipB_, sector,
                      [to](const Corner& c) { return to.x * c.position.y - to.y * c.position.x; });
        emitRepeated(sector);
    }
}

}  // namespace engine
