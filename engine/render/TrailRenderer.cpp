/*
 * Draws a fading ribbon along the path its object has taken. Advance ages the recorded points,
 * drops expired ones and adds new ones; Draw then joins them to the object's current position and
 * builds two vertices per node, with width and colour taken from the node's age. Draw and
 * GetBounds use the clock and head stored by the last Advance, so Advance must run first in a
 * frame. Every living trail is also listed in a registry, which All exposes.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace engine {
namespace {

std::vector<TrailRenderer*>& Registry() {
    static std::vector<TrailRenderer*> trails;
    return trails;
}

}  // namespace

TrailRenderer::TrailRenderer() {
    auto& registry = Registry();
    registryIndex_ = registry.size();
    registry.push_back(this);
}

// Removes in constant time by moving the last trail into this one's slot and updating its index.
// If this is the last trail it is written onto itself harmlessly. The order of All() therefore
// changes as trails die.
TrailRenderer::~TrailRenderer() {
    auto& registry = Registry();
    TrailRenderer* last = registry.back();
    registry[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    registry.pop_back();
}

const std::vector<TrailRenderer*>& TrailRenderer::All() {
    return Registry();
}

void TrailRenderer::Clear() {
    points_.clear();
    hasHead_ = false;
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::Advance(double now) {
    now_ = now;
    const double lifetime = std::max(0.0f, time);
    // Points from a later clock (a restarted game time) count as new.
    auto expired = [&](const Point& p) { return now - std::min(p.born, now) >= lifetime; };
    // Points are stored oldest first, so everything before the first living one can go. A lifetime
    // of zero expires them all.
    const auto firstAlive = std::find_if_not(points_.begin(), points_.end(), expired);
    points_.erase(points_.begin(), firstAlive);

    hasHead_ = false;
    // When emitting stops, the remaining points still age away above, but the ribbon is no longer
    // tied to the object.
    if (!emitting || lifetime <= 0.0) return;
    const glm::vec3 position = transform->Position();
    head_ = position;
    hasHead_ = true;
    // A slow or resting object adds no point until it is far enough from the last one or the list
    // has run empty; the head covers the gap meanwhile.
    if (points_.empty() ||
        glm::distance(points_.back().position, position) >= std::max(minVertexDistance, 0.0f)) {
        points_.push_back({position, now});
        // Over the limit, the oldest points are dropped and the newest MAX_POINTS stay.
        if (points_.size() > static_cast<std::size_t>(MAX_POINTS))
            points_.erase(points_.begin(), points_.end() - MAX_POINTS);
    }
}

// Judged from the curve's keys alone; a curve without keys counts as 1. The abs keeps the result
// positive under a negative multiplier.
float TrailRenderer::MaxWidth() const {
    float peak = widthCurve.keys.empty() ? 1.0f : widthCurve.keys.front().value;
    for (const auto& key : widthCurve.keys)
        peak = std::max(peak, key.value);
    return std::abs(peak * widthMultiplier);
}

Bounds TrailRenderer::GetBounds() const {
    Bounds bounds;
    for (const Point& p : points_)
        bounds.Encapsulate(p.position);
    if (hasHead_) bounds.Encapsulate(head_);
    // One node makes no ribbon, so the box is empty, in line with Draw, which needs two.
    if (points_.size() + (hasHead_ ? 1 : 0) < 2) return Bounds{};
    bounds.Expand(MaxWidth() * 0.5f);
    return bounds;
}

void TrailRenderer::Draw(DrawContext& context) {
    // The path from the oldest point to the object.
    std::vector<glm::vec3>& path = path_;
    path.clear();
    for (const Point& p : points_)
        path.push_back(p.position);
    // If Advance has just recorded the current position, the head would repeat the last point and
    // add a segment of no length.
    const bool headIsNew = hasHead_ && (points_.empty() || points_.back().position != head_);
    if (headIsNew) path.push_back(head_);
    const std::size_t nodes = path.size();
    if (nodes < 2 || time <= 0.0f) return;

    // Age as a share of the lifetime, 0 at the head and 1 at expiry: a point 0.5 s old with time =
    // 2 gives 0.25. The path index equals the point index, and only the head lies beyond points_.
    auto ageAt = [&](std::size_t i) {
        if (i >= points_.size()) return 0.0f;  // the head
        const double age = now_ - std::min(points_[i].born, now_);
        return std::clamp(static_cast<float>(age / time), 0.0f, 1.0f);
    };

    positions_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    glm::vec2 normal(0.0f, 1.0f);
    for (std::size_t i = 0; i < nodes; ++i) {
        // The direction at a node runs from its previous to its next neighbour, which smooths the
        // bends; the end nodes use their single segment.
        const glm::vec3 before = path[i == 0 ? 0 : i - 1];
        const glm::vec3 after = path[std::min(i + 1, nodes - 1)];
        const glm::vec2 along(after.x - before.x, after.y - before.y);
        const float length = glm::length(along);
        // The direction turned 90 degrees in the xy plane. When the neighbours coincide in xy, the
        // previous normal is kept, which avoids dividing by zero.
        if (length > 1e-6f) normal = glm::vec2(-along.y, along.x) / length;
        const float t = ageAt(i);
        const float halfWidth = widthCurve.Evaluate(t, 1.0f) * widthMultiplier * 0.5f;
        const glm::vec3 offset(normal * halfWidth, 0.0f);
        positions_.push_back(path[i] + offset);
        positions_.push_back(path[i] - offset);
        uvs_.push_back({t, 1.0f});
        uvs_.push_back({t, 0.0f});
        const glm::vec4 color = colorGradient.Evaluate(t);
        colors_.push_back(color);
        colors_.push_back(color);
        if (i + 1 < nodes) {
            // Node i owns vertices 2i and 2i + 1. For i = 1 the segment to node 2 is made of
            // triangles 2, 3, 5 and 2, 5, 4.
            const int a = static_cast<int>(2 * i);
            indices_.insert(indices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        }
    }
    const std::shared_ptr<Material> material = SharedMaterial();
    // The points are already in world space, hence the identity matrix.
    context.Triangles(*material, DrawImage::Of(material->sprite.get()), glm::mat4(1.0f),
                      glm::vec4(1.0f), positions_, uvs_, colors_, indices_);
}

// Only settings are visited; the recorded points are not, and reading does not clear them.
void TrailRenderer::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f.Optional("time", time);
    f.Optional("widthCurve", widthCurve);
    f.Optional("widthMultiplier", widthMultiplier);
    f.Optional("colorGradient", colorGradient);
    f.Optional("minVertexDistance", minVertexDistance);
    f.Optional("emitting", emitting);
}

}  // namespace engine
