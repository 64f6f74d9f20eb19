#pragma once
// Polygon helpers for the path terrain: cleaning a path and cutting a simple polygon into
// triangles (ear clipping). Polygons are closed rings of points without a repeated last point.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::polygon {

// Positive when the ring runs counter-clockwise.
double SignedArea(std::span<const glm::vec2> polygon);

// Drops each point that repeats the one before it (closer than `epsilon`), and on a closed
// ring a last point that repeats the first.
std::vector<glm::vec2> RemoveRepeatedPoints(std::span<const glm::vec2> points, bool closed,
                                            float epsilon);

// Drops ring points that lie on the line through their neighbours, including zero-width
// spikes; they add no area and trouble triangulation and physics.
std::vector<glm::vec2> RemoveCollinearPoints(std::span<const glm::vec2> polygon);

// True when no two edges of the ring cross or touch, other than neighbours at their shared
// corner.
bool IsSimple(std::span<const glm::vec2> polygon);

// Ear clipping of a simple polygon in either winding. Appends index triples into `polygon`,
// each triangle counter-clockwise. Returns false when the polygon is not simple (it crosses
// itself) or has fewer than three points; what could be cut is kept.
bool Triangulate(std::span<const glm::vec2> polygon, std::vector<std::uint32_t>& indices);

}  // namespace engine::polygon
