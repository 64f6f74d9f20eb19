#include "engine/terrain/Triangulation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine::polygon {
namespace {

// Corners whose turn is below this sine are straight: they add no area.
constexpr double STRAIGHT_SINE = 1e-5;

using Point = glm::dvec2;

double Cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}

// The turn at b on the way a -> b -> c: positive to the left.
double Turn(Point a, Point b, Point c) {
    return Cross(b - a, c - b);
}

bool Straight(Point a, Point b, Point c) {
    const double turn = Turn(a, b, c);
    return std::abs(turn) <= STRAIGHT_SINE * glm::length(b - a) * glm::length(c - b);
}

Point At(std::span<const glm::vec2> polygon, std::size_t i) {
    return Point(polygon[i]);
}

}  // namespace

double SignedArea(std::span<const glm::vec2> polygon) {
    double twice = 0.0;
    for (std::size_t i = 0, n = polygon.size(); i < n; ++i)
        twice += Cross(At(polygon, i), At(polygon, (i + 1) % n));
    return twice * 0.5;
}

std::vector<glm::vec2> RemoveRepeatedPoints(std::span<const glm::vec2> points, bool closed,
                                            float epsilon) {
    std::vector<glm::vec2> out;
    out.reserve(points.size());
    for (const glm::vec2 p : points) {
        if (out.empty() || glm::distance(out.back(), p) > epsilon) out.push_back(p);
    }
    while (closed && out.size() > 1 && glm::distance(out.back(), out.front()) <= epsilon)
        out.pop_back();
    return out;
}

std::vector<glm::vec2> RemoveCollinearPoints(std::span<const glm::vec2> polygon) {
    std::vector<glm::vec2> ring(polygon.begin(), polygon.end());
    // Removing one corner can straighten its neighbour, so repeat until nothing changes.
    for (bool removed = true; removed && ring.size() >= 3;) {
        removed = false;
        for (std::size_t i = 0; i < ring.size() && ring.size() >= 3;) {
            const std::size_t n = ring.size();
            const Point a(ring[(i + n - 1) % n]), b(ring[i]), c(ring[(i + 1) % n]);
            if (Straight(a, b, c)) {
                ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            } else {
                ++i;
            }
        }
    }
    return ring;
}

bool IsSimple(std::span<const glm::vec2> polygon) {
    const std::size_t n = polygon.size();
    if (n < 3) return false;
    glm::dvec2 low(At(polygon, 0)), high(low);
    for (std::size_t i = 1; i < n; ++i) {
        low = glm::min(low, At(polygon, i));
        high = glm::max(high, At(polygon, i));
    }
    const double size = std::max(high.x - low.x, high.y - low.y);
    const double epsilon = size * size * 1e-12;
    auto side = [&](Point a, Point b, Point p) {
        const double turn = Cross(b - a, p - a);
        return turn > epsilon ? 1 : (turn < -epsilon ? -1 : 0);
    };
    // p on the segment ab, given that the three are in line.
    auto within = [](Point a, Point b, Point p) {
        return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
               p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
    };
    auto meet = [&](Point a, Point b, Point c, Point d) {
        const int s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
        if (s1 * s2 < 0 && s3 * s4 < 0) return true;
        return (s1 == 0 && within(a, b, c)) || (s2 == 0 && within(a, b, d)) ||
               (s3 == 0 && within(c, d, a)) || (s4 == 0 && within(c, d, b));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = At(polygon, i), b = At(polygon, (i + 1) % n);
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (meet(a, b, At(polygon, j), At(polygon, (j + 1) % n))) return false;
        }
    }
    return true;
}

bool Triangulate(std::span<const glm::vec2> polygon, std::vector<std::uint32_t>& indices) {
    const std::size_t n = polygon.size();
    if (n < 3) return false;
    const double area = SignedArea(polygon);
    if (area == 0.0) return false;
    // Walk the ring counter-clockwise whatever its stored winding.
    std::vector<std::uint32_t> next(n), prev(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto forward = static_cast<std::uint32_t>((i + 1) % n);
        const auto backward = static_cast<std::uint32_t>((i + n - 1) % n);
        next[i] = area > 0 ? forward : backward;
        prev[i] = area > 0 ? backward : forward;
    }
    glm::dvec2 low(At(polygon, 0)), high(low);
    for (std::size_t i = 1; i < n; ++i) {
        low = glm::min(low, At(polygon, i));
        high = glm::max(high, At(polygon, i));
    }
    const double size = std::max(high.x - low.x, high.y - low.y);
    const double epsilon = size * size * 1e-12;  // areas this small count as zero

    auto turnAt = [&](std::uint32_t v) {
        return Turn(At(polygon, prev[v]), At(polygon, v), At(polygon, next[v]));
    };
    // Inside or on the edges of the counter-clockwise triangle abc.
    auto inTriangle = [&](Point p, Point a, Point b, Point c) {
        return Cross(b - a, p - a) >= -epsilon && Cross(c - b, p - b) >= -epsilon &&
               Cross(a - c, p - c) >= -epsilon;
    };
    // An ear: no corner that bends inwards lies in it (convex corners cannot, in a simple
    // polygon).
    auto isEar = [&](std::uint32_t v) {
        const std::uint32_t a = prev[v], c = next[v];
        const Point pa = At(polygon, a), pb = At(polygon, v), pc = At(polygon, c);
        for (std::uint32_t w = next[c]; w != a; w = next[w]) {
            if (turnAt(w) > epsilon) continue;
            const Point pw = At(polygon, w);
            if (pw == pa || pw == pb || pw == pc) continue;  // a touching corner, not inside
            if (inTriangle(pw, pa, pb, pc)) return false;
        }
        return true;
    };
    auto unlink = [&](std::uint32_t v) {
        next[prev[v]] = next[v];
        prev[next[v]] = prev[v];
    };

    std::size_t remaining = n;
    std::uint32_t v = 0;
    std::size_t misses = 0;
    while (remaining > 3) {
        const double turn = turnAt(v);
        // A straight corner (or a zero-width spike) goes without a triangle, an ear with one.
        const bool straight = std::abs(turn) <= epsilon;
        if (straight || (turn > 0 && isEar(v))) {
            if (!straight) indices.insert(indices.end(), {prev[v], v, next[v]});
            const std::uint32_t back = prev[v];
            unlink(v);
            --remaining;
            v = back;
            misses = 0;
            continue;
        }
        v = next[v];
        if (++misses > remaining) return false;  // a full turn without an ear: not simple
    }
    if (turnAt(v) > epsilon) indices.insert(indices.end(), {prev[v], v, next[v]});
    return true;
}

}  // namespace engine::polygon
