/*
 * Turns collider shapes in local coordinates into flat float records at the end of out_. A record
 * is a kind, a point count and the x, y pairs after frame_ is applied; a circle adds its radius.
 * Each Add method either leaves one whole record or calls Reject with out_ at its former length:
 * AddCircle and AddConvex check before they append, while AddEdges appends as it goes and cuts
 * back on failure.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D_internal.h"
#include "engine/physics/ShapeGeometry_internal.h"

namespace engine {
namespace {

// A frame that squeezes area below this (a zero scale) leaves nothing to collide with.
constexpr float MIN_FRAME_DETERMINANT = 1e-8f;
constexpr float MIN_RADIUS = 0.5f * geometry::WELD_DISTANCE;
// Consecutive chain points must stay apart by more than Box2D's slop.
constexpr float CHAIN_WELD_DISTANCE = 1.5f * geometry::WELD_DISTANCE;

bool Finite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

// rejected_ is set on each call, but the log line depends on a flag kept on the collider, so
// several bad pieces of one collider give one warning.
void ShapeSink::Reject(const char* reason) {
    rejected_ = true;
    if (collider_.warned_) return;
    collider_.warned_ = true;
    const std::string_view kind = ComponentRegistry::Global().NameOf(collider_);
    LogWarning("physics: %s on \"%s\": %s; the shape is left out",
               kind.empty() ? "collider" : std::string(kind).c_str(),
               collider_.gameObject ? collider_.gameObject->Path().c_str() : "?", reason);
}

void ShapeSink::AddCircle(glm::vec2 localCenter, float radius) {
    // Written as a negated comparison so that NaN fails too.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !Finite(localCenter)) {
        Reject("the radius must be a positive number");
        return;
    }
    // A circle cannot become an ellipse, so the longer frame axis sets the size: radius 3 under
    // axes of length 2 and 1 gives 6.
    const float scale = std::max(glm::length(frame_.x), glm::length(frame_.y));
    const float r = radius * scale;
    const glm::vec2 c = frame_.Apply(localCenter);
    if (!(r >= MIN_RADIUS) || !std::isfinite(r) || !Finite(c)) {
        Reject("a zero scale leaves the circle no size");
        return;
    }
    out_.insert(out_.end(), {float(Circle), 1.0f, c.x, c.y, r});
}

void ShapeSink::AddConvex(std::span<const glm::vec2> localPoints, glm::vec2 offset) {
    // The upper limit also keeps the fixed points array below from overflowing.
    if (localPoints.size() < 3 || localPoints.size() > geometry::MAX_POLYGON_VERTICES) {
        Reject("a convex piece needs 3 to 8 points");
        return;
    }
    if (!(std::abs(frame_.Determinant()) >= MIN_FRAME_DETERMINANT)) {
        Reject("a zero scale leaves the shape no area");
        return;
    }
    glm::vec2 points[geometry::MAX_POLYGON_VERTICES];
    int count = 0;
    for (glm::vec2 local : localPoints) {
        const glm::vec2 p = frame_.Apply(local + offset);
        if (!Finite(p)) {
            Reject("a point is not a finite number");
            return;
        }
        // Measured from the last point kept, not the last one read, so a run of tiny steps still
        // yields a point once it has moved far enough.
        if (count > 0 && glm::distance(p, points[count - 1]) < geometry::WELD_DISTANCE) continue;
        points[count++] = p;
    }
    if (count > 1 && glm::distance(points[0], points[count - 1]) < geometry::WELD_DISTANCE) --count;
    const std::span<const glm::vec2> loop(points, static_cast<std::size_t>(count));
    const float area = std::abs(geometry::SignedArea(loop));
    // Twice the area over the longest edge is a triangle's height on that edge. Base 1 and height
    // 0.002 give area 0.001, which passes MIN_AREA, but the thickness of 0.002 is under 0.0025 and
    // is rejected.
    float longest = 0.0f;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, glm::distance(points[i], points[(i + 1) % count]));
    // Box2D needs some area and some thickness to find a centre and normals.
    if (count < 3 || area < geometry::MIN_AREA ||
        2.0f * area / longest < 0.5f * geometry::WELD_DISTANCE) {
        Reject("the shape is too small or too flat to collide");
        return;
    }
    out_.push_back(float(Polygon));
    out_.push_back(float(count));
    for (int i = 0; i < count; ++i)
        out_.insert(out_.end(), {points[i].x, points[i].y});
}

void ShapeSink::AddEdges(std::span<const glm::vec2> localPoints, glm::vec2 offset, bool loop,
                         bool oneSided) {
    // Where this record begins: a failure cuts out_ back to here, and the count is filled in at
    // start + 1 once it is known.
    const std::size_t start = out_.size();
    out_.push_back(float(oneSided ? (loop ? OneSidedLoop : OneSidedChain) : Edges));
    out_.push_back(0.0f);
    int count = 0;
    glm::vec2 first{0.0f}, last{0.0f};
    for (glm::vec2 local : localPoints) {
        const glm::vec2 p = frame_.Apply(local + offset);
        if (!Finite(p)) {
            out_.resize(start);
            Reject("a point is not a finite number");
            return;
        }
        if (count > 0 && glm::distance(p, last) < CHAIN_WELD_DISTANCE) continue;
        if (count == 0) first = p;
        out_.insert(out_.end(), {p.x, p.y});
        last = p;
        ++count;
    }
    if (loop && count > 1 && glm::distance(first, last) < CHAIN_WELD_DISTANCE) {
        out_.resize(out_.size() - 2);
        --count;
    }
    if (count < (loop ? 3 : 2)) {
        out_.resize(start);
        Reject(loop ? "a loop needs 3 distinct points" : "an edge needs 2 distinct points");
        return;
    }
    // Mirroring turns the point order round; turn it back so the solid side stays where the
    // mirrored picture has it.
    if (oneSided && frame_.Determinant() < 0.0f) {
        // Taken only after the points are in, since growing out_ can move its storage; the 2 skips
        // the kind and the count.
        float* points = out_.data() + start + 2;
        for (int i = 0, j = count - 1; i < j; ++i, --j) {
            std::swap(points[2 * i], points[2 * j]);
            std::swap(points[2 * i + 1], points[2 * j + 1]);
        }
    }
    // A square goes out as 5 points here, while a one-sided loop keeps its 4 and is marked closed
    // by its kind.
    if (loop && !oneSided) {  // the closing segment as a last point
        out_.insert(out_.end(), {first.x, first.y});
        ++count;
    }
    out_[start + 1] = float(count);
}

}  // namespace engine
