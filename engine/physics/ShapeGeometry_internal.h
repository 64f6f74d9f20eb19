#pragma once
// Plane geometry for collider shapes (inside the physics module and its tests): cleaning a
// polygon outline and splitting it into the convex pieces Box2D can hold.

#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::geometry {

// Box2D's limit for one convex polygon.
constexpr int MAX_POLYGON_VERTICES = 8;
// Points closer than this are one point (Box2D's linear slop).
constexpr float WELD_DISTANCE = 0.005f;
// Smaller pieces are left out: Box2D cannot give them a centre or a mass.
constexpr float MIN_AREA = 1e-5f;

float Cross(glm::vec2 a, glm::vec2 b);
// Positive for counter-clockwise outlines.
float SignedArea(std::span<const glm::vec2> loop);
// Removes repeated points and points on a straight line between their neighbours (spikes
// included), wrapping around the end.
void CleanLoop(std::vector<glm::vec2>& loop);
// No two edges cross or touch except neighbours at their shared point.
bool IsSimple(std::span<const glm::vec2> loop);
// Counter-clockwise with every corner turning left (straight corners allowed).
bool IsConvex(std::span<const glm::vec2> loop);

// Splits a polygon outline (either winding) into counter-clockwise convex pieces of at most
// MAX_POLYGON_VERTICES points. False, with `reason` set and no pieces added, when the outline
// has no area or crosses itself.
bool Decompose(std::span<const glm::vec2> outline, std::vector<std::vector<glm::vec2>>& pieces,
               const char** reason);

}  // namespace engine::geometry
