/*
 * Turns an outline into convex, counter-clockwise polygons small enough for Box2D. Decompose
 * drives the work: it rejects non-finite points, cleans the loop, checks that it is simple and has
 * area, and fixes its winding. A convex loop within the vertex limit is passed on whole; others
 * are cut into triangles and joined again. The order matters, since Triangulate relies on a
 * cleaned, counter-clockwise loop. Parts are kept as indices into that loop, so TryMerge finds
 * shared edges by exact comparison rather than by comparing coordinates.
 */
#include "engine/physics/ShapeGeometry_internal.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine::geometry {
namespace {

// A corner this close to straight (relative to its edge lengths) counts as straight.
constexpr float STRAIGHT_TOLERANCE = 1e-6f;

bool Finite(glm::vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Which side of the line a→b the point p lies on: >0 left, <0 right.
float Orient(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return Cross(b - a, p - a);
}

// Only a bounding box test, so it is meaningful just for a p already known to lie on the line
// through a and b.
bool OnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// The first test finds true crossings, where each segment's ends lie on opposite sides of the
// other. The second finds touching and overlapping ones: for (0,0)-(2,0) and (1,0)-(1,1), o1 is 0
// and c lies within the first segment, so they meet.
bool SegmentsMeet(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float o1 = Orient(a, b, c), o2 = Orient(a, b, d);
    const float o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) {
        return true;
    }
    return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
           (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 p) {
    return Orient(a, b, p) >= 0.0f && Orient(b, c, p) >= 0.0f && Orient(c, a, p) >= 0.0f;
}

// The cross product equals both lengths times the sine of the turn, so scaling by the lengths
// makes the tolerance independent of size. A zero-length edge counts as straight.
bool StraightOrReflex(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const glm::vec2 e1 = b - a, e2 = c - b;
    return Cross(e1, e2) <= STRAIGHT_TOLERANCE * glm::length(e1) * glm::length(e2);
}

// Ear clipping: triangles as index triples into `loop` (counter-clockwise, cleaned).
bool Triangulate(std::span<const glm::vec2> loop, std::vector<std::vector<int>>& triangles) {
    // Needs at least three corners. Each pass cuts off one corner, so n corners give n - 2
    // triangles, all in the loop's own winding.
    std::vector<int> remaining(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i)
        remaining[i] = static_cast<int>(i);
    while (remaining.size() > 3) {
        const std::size_t n = remaining.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const int ia = remaining[(i + n - 1) % n], ib = remaining[i],
                      ic = remaining[(i + 1) % n];
            const glm::vec2 a = loop[ia], b = loop[ib], c = loop[ic];
            if (StraightOrReflex(a, b, c)) continue;
            bool empty = true;
            for (int j : remaining) {
                if (j == ia || j == ib || j == ic) continue;
                // The border counts as inside, so a corner lying exactly on the cut from a to c
                // also blocks this ear.
                if (InTriangle(a, b, c, loop[j])) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            triangles.push_back({ia, ib, ic});
            // The indices and n are out of date after the erase, so setting clipped ends the scan
            // and the next pass starts afresh.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) return false;  // only happens for outlines that are not simple
    }
    // The last three corners are taken without a test and may form a sliver; Decompose drops those
    // by area.
    triangles.push_back(remaining);
    return true;
}

bool ConvexIndices(std::span<const glm::vec2> loop, const std::vector<int>& ring) {
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = loop[ring[i]], b = loop[ring[(i + 1) % n]], c = loop[ring[(i + 2) % n]];
        const glm::vec2 e1 = b - a, e2 = c - b;
        // Straight and very slightly reflex corners pass here, whereas StraightOrReflex turns them
        // down as ears. Merged parts may therefore keep a straight corner.
        if (Cross(e1, e2) < -STRAIGHT_TOLERANCE * glm::length(e1) * glm::length(e2)) return false;
    }
    return true;
}

// Joins p and q across an edge they share (p has u→v, q has v→u) when the result stays convex
// and small enough for Box2D.
bool TryMerge(std::span<const glm::vec2> loop, const std::vector<int>& p, const std::vector<int>& q,
              std::vector<int>& merged) {
    // The two corners of the shared edge occur in both parts but are counted once: two triangles
    // give 3 + 3 - 2 = 4.
    if (p.size() + q.size() - 2 > static_cast<std::size_t>(MAX_POLYGON_VERTICES)) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int u = p[i], v = p[(i + 1) % p.size()];
        for (std::size_t j = 0; j < q.size(); ++j) {
            if (q[j] != v || q[(j + 1) % q.size()] != u) continue;
            // With p = {0,1,2} and q = {0,2,3} the shared edge is u = 2, v = 0. Walking p from v
            // gives 0, 1, 2 and q adds 3, so merged is {0,1,2,3}. It stays filled even when the
            // convexity test fails, so use it only on true.
            merged.clear();
            // v ... u around p, then q's points strictly between u and v.
            for (std::size_t k = 0; k < p.size(); ++k)
                merged.push_back(p[(i + 1 + k) % p.size()]);
            for (std::size_t k = 2; k < q.size(); ++k)
                merged.push_back(q[(j + k) % q.size()]);
            return ConvexIndices(loop, merged);
        }
    }
    return false;
}

}  // namespace

float Cross(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Sums a fan of triangles from the first point; the result is positive for counter-clockwise
// loops. The square (10,10), (12,10), (12,12), (10,12) gives 4 + 4 = 8, halved to 4.
float SignedArea(std::span<const glm::vec2> loop) {
    if (loop.size() < 3) return 0.0f;
    // Relative to the first point, which keeps the sums small far from the origin.
    const glm::vec2 o = loop[0];
    float twice = 0.0f;
    for (std::size_t i = 1; i + 1 < loop.size(); ++i)
        twice += Cross(loop[i] - o, loop[i + 1] - o);
    return 0.5f * twice;
}

// Welds close points, then removes straight corners, and repeats until neither finds anything,
// since each removal creates new neighbours. The loop may end up with fewer than three points,
// which the caller must check.
void CleanLoop(std::vector<glm::vec2>& loop) {
    bool changed = true;
    while (changed && loop.size() >= 2) {
        changed = false;
        for (std::size_t i = 0; i < loop.size() && loop.size() >= 2; ++i) {
            const std::size_t next = (i + 1) % loop.size();
            if (glm::distance(loop[i], loop[next]) < WELD_DISTANCE) {
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(next));
                changed = true;
                // Stays on the same point to test its new neighbour. At i = 0 the unsigned value
                // wraps round and the loop's ++i brings it back to 0.
                --i;
            }
        }
        for (std::size_t i = 0; i < loop.size() && loop.size() >= 3; ++i) {
            const std::size_t n = loop.size();
            const glm::vec2 a = loop[(i + n - 1) % n], b = loop[i], c = loop[(i + 1) % n];
            const glm::vec2 e1 = b - a, e2 = c - b;
            // The absolute value also catches spikes that fold back: (0,0), (4,0), (2,0) has a
            // cross product of 0, so the tip is removed.
            if (std::abs(Cross(e1, e2)) <= STRAIGHT_TOLERANCE * glm::length(e1) * glm::length(e2)) {
                loop.erase(loop.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                --i;
            }
        }
    }
}

// Compares each pair of non-neighbouring edges, so the cost grows with the square of the corner
// count. Neighbours folded onto each other are not noticed here; CleanLoop takes them out
// beforehand.
bool IsSimple(std::span<const glm::vec2> loop) {
    const std::size_t n = loop.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = loop[i], b = loop[(i + 1) % n];
        for (std::size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a point by construction.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsMeet(a, b, loop[j], loop[(j + 1) % n])) return false;
        }
    }
    return true;
}

bool IsConvex(std::span<const glm::vec2> loop) {
    // Clockwise loops are refused as well, so fix the winding before asking.
    if (loop.size() < 3 || SignedArea(loop) <= 0.0f) return false;
    std::vector<int> ring(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i)
        ring[i] = static_cast<int>(i);
    return ConvexIndices(loop, ring);
}

// Pieces are appended to whatever the vector already holds. On failure it is left untouched and
// reason points to a fixed message; on success reason is not written.
bool Decompose(std::span<const glm::vec2> outline, std::vector<std::vector<glm::vec2>>& pieces,
               const char** reason) {
    for (glm::vec2 p : outline) {
        if (!Finite(p)) {
            *reason = "a point is not a finite number";
            return false;
        }
    }
    std::vector<glm::vec2> loop(outline.begin(), outline.end());
    // Must come before IsSimple: a doubled corner puts a zero-length edge between two edges that
    // share a point, and they would be reported as crossing.
    CleanLoop(loop);
    if (loop.size() >= 3 && !IsSimple(loop)) {
        *reason = "the outline crosses itself";
        return false;
    }
    if (loop.size() < 3 || std::abs(SignedArea(loop)) < MIN_AREA) {
        *reason = "the outline has fewer than 3 distinct corners or no area";
        return false;
    }
    if (SignedArea(loop) < 0.0f) std::reverse(loop.begin(), loop.end());
    // A convex loop with too many corners for Box2D still goes through the split below.
    if (loop.size() <= static_cast<std::size_t>(MAX_POLYGON_VERTICES) && IsConvex(loop)) {
        pieces.push_back(std::move(loop));
        return true;
    }
    std::vector<std::vector<int>> parts;
    if (!Triangulate(loop, parts)) {
        *reason = "the outline could not be split into convex pieces";
        return false;
    }
    // Hertel-Mehlhorn: join neighbours while the union stays convex.
    std::vector<int> merged;
    // Each join removes one part, so this ends; the search restarts because the larger part may
    // now fit others.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < parts.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < parts.size() && !joined; ++j) {
                if (TryMerge(loop, parts[i], parts[j], merged)) {
                    parts[i] = merged;
                    // j is greater than i, so the erase does not move the part just replaced.
                    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        }
    }
    for (const auto& part : parts) {
        std::vector<glm::vec2> piece;
        for (int index : part)
            piece.push_back(loop[index]);
        // Slivers below MIN_AREA are left out, so the pieces may cover slightly less than the
        // outline.
        if (SignedArea(piece) >= MIN_AREA) pieces.push_back(std::move(piece));
    }
    return true;
}

}  // namespace engine::geometry
