#pragma once
// An axis-aligned box in world space: what a renderer covers, for culling and for tests.

#include <algorithm>
#include <limits>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    static Bounds FromMinMax(glm::vec3 lo, glm::vec3 hi) { return {lo, hi}; }

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return IsEmpty() ? glm::vec3(0.0f) : max - min; }
    glm::vec3 Extents() const { return Size() * 0.5f; }

    void Encapsulate(glm::vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        if (other.IsEmpty()) return;
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
    void Expand(float amount) {
        if (IsEmpty()) return;
        min -= glm::vec3(amount);
        max += glm::vec3(amount);
    }
    // Overlap in x and y only: cameras look along z and see every depth.
    bool Overlaps2D(const Bounds& other) const {
        return !IsEmpty() && !other.IsEmpty() && min.x <= other.max.x && other.min.x <= max.x &&
               min.y <= other.max.y && other.min.y <= max.y;
    }
};

// The box around `local` once placed by `toWorld`.
inline Bounds TransformBounds(const glm::mat4& toWorld, const Bounds& local) {
    if (local.IsEmpty()) return local;
    const glm::vec3 center = glm::vec3(toWorld * glm::vec4(local.Center(), 1.0f));
    const glm::vec3 half = local.Extents();
    glm::vec3 extents(0.0f);
    for (int column = 0; column < 3; ++column)
        extents += glm::abs(glm::vec3(toWorld[column])) * half[column];
    return {center - extents, center + extents};
}

}  // namespace engine
