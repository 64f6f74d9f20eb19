/*
 * Checks how a path of 2D points becomes a fill mesh, an edge strip and a collider outline. Each
 * test creates the runtime fixture first, gets a terrain from MakeTerrain, sets its public fields
 * and calls Build; only then does it read the meshes, the collider or the build version. Triangles
 * are judged by their winding after the object's transform, so a mirrored parent counts, while
 * collider points are compared in the terrain's own space. Where messages matter, a LogCapture is
 * set up before the build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "../core/Probe.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"
#include "tests/support/LogCapture.h"

using engine::GameObject;
using engine::PathTerrain;

namespace {

using Path = std::vector<glm::vec2>;

using testsupport::LogCapture;

// Positive when b lies anticlockwise from a: (1, 0) and (0, 1) give 1. Works in doubles so that
// summing many small triangles loses little.
double Cross(glm::dvec2 a, glm::dvec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Signed area of a triangle after the object's transform: positive when counter-clockwise.
double WorldTurn(const engine::Transform& t, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // The corners go through the whole parent chain, so a mirrored parent flips the sign of the
    // result.
    const glm::dvec2 wa(glm::vec2(t.TransformPoint({a, 0}))),
        wb(glm::vec2(t.TransformPoint({b, 0}))), wc(glm::vec2(t.TransformPoint({c, 0})));
    // Half the parallelogram spanned by two sides: (0, 0), (4, 0), (4, 4) gives 16 / 2 = 8.
    return Cross(wb - wa, wc - wa) * 0.5;
}

// The same ring of points, from any start, in either direction.
bool SameRing(const Path& actual, const Path& expected) {
    // Two empty paths do not match: with n at 0 no start is ever tried and the result is false.
    const std::size_t n = expected.size();
    if (actual.size() != n) return false;
    for (int direction : {1, -1}) {
        for (std::size_t start = 0; start < n; ++start) {
            bool all = true;
            for (std::size_t i = 0; i < n && all; ++i) {
                // Adding n keeps the index from going below zero when walking backwards: with n 4,
                // start 1 and i 3 it is 1 + 4 - 3 = 2.
                const std::size_t j = (start + n + direction * static_cast<int>(i)) % n;
                all = glm::distance(actual[i], expected[j]) < 1e-5f;
            }
            if (all) return true;
        }
    }
    return false;
}

std::string Show(const Path& path) {
    std::string out;
    for (glm::vec2 p : path) {
        // Appended piece by piece: GCC 12 warns falsely on "literal" + std::string.
        out.append("(").append(std::to_string(p.x)).append(", ");
        out.append(std::to_string(p.y)).append(") ");
    }
    return out;
}

// Returns an unbuilt terrain, so a test can still change its fields. The object names matter,
// because log messages are matched against "Slot/Pattern/Block". The block's origin lands at (2,
// 31) in the world, or (-2, 31) when mirrored; neither placement changes an area.
PathTerrain* MakeTerrain(const Path& points, bool mirrored = false) {
    GameObject* slot = GameObject::Create("Slot");
    slot->transform->SetPosition({0, 30, 0});
    GameObject* pattern = GameObject::Create("Pattern", slot->transform);
    if (mirrored) pattern->transform->SetLocalScale({-1, 1, 1});  // as the stage mirrors patterns
    GameObject* block = GameObject::Create("Block", pattern->transform);
    block->transform->SetLocalPosition({2, 1, 0});
    auto* terrain = block->AddComponent<PathTerrain>();
    terrain->points = points;
    return terrain;
}

}  // namespace

TEST(PathTerrain, FillCoversThePolygonAndTheColliderFollowsThePath) {
    struct Case {
        const char* name;
        Path points;
        bool mirrored;
        double area;
        Path ring;  // the path as the collider should hold it (no repeats)
    };
    const Path square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // A U: concave, eight corners, three of them bent inwards.
    const Path cup = {{0, 0}, {6, 0}, {6, 5}, {4, 5}, {4, 2}, {2, 2}, {2, 5}, {0, 5}};
    // A comb: many reflex corners in a row.
    Path comb = {{0, 0}, {10, 0}, {10, 3}};
    // Teeth are added from right to left, which keeps the ring anticlockwise after (10, 3). Each
    // is 1 wide and 3 high, adding 1.5 to the base's 30.
    for (int tooth = 4; tooth >= 0; --tooth) {
        const float x = 2.0f * static_cast<float>(tooth);
        comb.insert(comb.end(), {{x + 1.5f, 3}, {x + 1.0f, 6}, {x + 0.5f, 3}});
    }
    comb.push_back({0, 3});
    const Path cupClockwise(cup.rbegin(), cup.rend());
    // Points along the edges, a repeated point and a closing point that repeats the first.
    const Path collinear = {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {4, 0}, {4, 2},
                            {4, 4}, {2, 4}, {0, 4}, {0, 2}, {0, 0}};
    // Eleven points become nine: the second (2, 0) and the closing (0, 0) go, but points along a
    // straight edge stay.
    const Path collinearRing = {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {4, 2},
                                {4, 4}, {2, 4}, {0, 4}, {0, 2}};
    const Case cases[] = {
        {"convex", square, false, 16, square},
        {"concave", cup, false, 24, cup},
        {"comb", comb, false, 30 + 5 * 1.5, comb},
        {"clockwise", cupClockwise, false, 24, cup},
        {"collinear and repeated", collinear, false, 16, collinearRing},
        {"mirrored", cup, true, 24, cup},
        {"mirrored clockwise", cupClockwise, true, 24, cup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::RuntimeFixture fixture;
        LogCapture log;
        PathTerrain* terrain = MakeTerrain(c.points, c.mirrored);
        terrain->Build(true);
        // The message after << is evaluated only on failure, so front() is never called on an
        // empty list.
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();

        const engine::TerrainMesh& fill = terrain->FillMesh();
        ASSERT_FALSE(fill.Empty());
        // The loop reads three indices at a time, so a leftover index would take it past the end.
        ASSERT_EQ(fill.indices.size() % 3, 0u);
        double area = 0.0;
        for (std::size_t t = 0; t < fill.indices.size(); t += 3) {
            const double turn =
                WorldTurn(*terrain->transform, fill.positions[fill.indices[t]],
                          fill.positions[fill.indices[t + 1]], fill.positions[fill.indices[t + 2]]);
            EXPECT_GT(turn, 0.0) << "triangle " << t / 3 << " faces away in the world";
            area += turn;
        }
        // With every triangle facing the right way, an overlap makes the sum too large and a gap
        // makes it too small.
        EXPECT_NEAR(area, c.area, 1e-4) << "the triangles overlap or leave gaps";
        EXPECT_EQ(fill.positions.size(), fill.uvs.size());

        const engine::TerrainCollider& collider = terrain->Collider();
        EXPECT_TRUE(collider.isClosed);
        EXPECT_FALSE(collider.isEdge);
        EXPECT_TRUE(SameRing(collider.points, c.ring)) << Show(collider.points);
        // SameRing accepts either direction, so the direction is pinned here. It is measured in
        // local space, so it holds for the mirrored cases too.
        EXPECT_GT(engine::polygon::SignedArea(collider.points), 0.0)
            << "closed colliders run anticlockwise";
    }
}

TEST(PathTerrain, OpenPathGetsAnEdgeStripAndAnEdgeChain) {
    enginetest::RuntimeFixture fixture;
    LogCapture log;
    PathTerrain* terrain = MakeTerrain({{0, 0}, {4, 0}, {4, 4}});
    terrain->closed = false;
    terrain->collider = engine::TerrainColliderMode::Edge;
    terrain->edgeSprite.name = "grass";
    terrain->edgeWidth = 1.0f;
    terrain->Build(true);
    EXPECT_TRUE(terrain->FillMesh().Empty()) << "an open path has no inside";
    EXPECT_TRUE(log.lines.empty());

    const engine::TerrainCollider& collider = terrain->Collider();
    EXPECT_TRUE(collider.isEdge);
    EXPECT_FALSE(collider.isClosed);
    EXPECT_EQ(collider.points, (Path{{0, 0}, {4, 0}, {4, 4}}));

    const engine::TerrainMesh& edge = terrain->EdgeMesh();
    EXPECT_EQ(edge.image, "grass");
    // Outer (left of travel) and inner sides, mitred at the corner: the outer corner is
    // reached diagonally, sqrt(2) half-widths out.
    const Path expected = {{0, 0.5f},     {0, -0.5f}, {3.5f, 0.5f},
                           {4.5f, -0.5f}, {3.5f, 4},  {4.5f, 4}};
    // Two vertices for each path point, outer first; the sizes must agree before the loop indexes
    // both lists.
    ASSERT_EQ(edge.positions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_LT(glm::distance(edge.positions[i], expected[i]), 1e-5f) << "vertex " << i;
    // Vertex 4 is the outer one of the third point, 4 + 4 = 8 units along the path, divided by the
    // width of 1.
    EXPECT_FLOAT_EQ(edge.uvs[4].x, 8.0f) << "u runs along the path in edge widths";
    // Two segments, each of two triangles: 2 * 2 * 3 indices.
    EXPECT_EQ(edge.indices.size(), 12u);
    for (std::size_t t = 0; t < edge.indices.size(); t += 3) {
        EXPECT_GT(
            WorldTurn(*terrain->transform, edge.positions[edge.indices[t]],
                      edge.positions[edge.indices[t + 1]], edge.positions[edge.indices[t + 2]]),
            0.0);
    }

    // A polygon collider needs a closed path: it falls back to a chain.
    terrain->collider = engine::TerrainColliderMode::Polygon;
    terrain->Build(true);
    EXPECT_TRUE(terrain->Collider().isEdge);
    EXPECT_EQ(log.Count("an open path cannot be a polygon collider"), 1);
}

TEST(PathTerrain, ClosedEdgeRunsRoundWithoutASeam) {
    enginetest::RuntimeFixture fixture;
    PathTerrain* terrain = MakeTerrain({{0, 0}, {0, 2}, {2, 2}, {2, 0}});  // clockwise
    terrain->edgeWidth = 0.5f;
    terrain->edgeTileLength = 2.0f;
    terrain->Build(true);
    const engine::TerrainMesh& edge = terrain->EdgeMesh();
    ASSERT_EQ(edge.positions.size(), 10u) << "four corners and the first again";
    // The place is the same but the vertex is needed twice: the texture has run on to its full
    // length here, while the first copy holds the start of the strip.
    EXPECT_EQ(edge.positions[8], edge.positions[0]);
    EXPECT_FLOAT_EQ(edge.uvs[8].x, 4.0f) << "8 units of path at 2 units per repeat";
    // The outer side is outside the square whichever way the path was drawn.
    for (std::size_t i = 0; i < 8; i += 2) {
        // Even vertices are outer, odd ones inner. At the corner (0, 0) with a half-width of 0.25
        // they lie about 1.77 and 1.06 from the centre (1, 1).
        const glm::vec2 outer = edge.positions[i], inner = edge.positions[i + 1];
        EXPECT_GT(glm::distance(outer, glm::vec2(1, 1)), glm::distance(inner, glm::vec2(1, 1)));
    }
}

TEST(PathTerrain, BuildWithoutFullBuildSkipsUnchangedTerrainButNotMirroring) {
    enginetest::RuntimeFixture fixture;
    PathTerrain* terrain = MakeTerrain({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    terrain->Build(false);
    // The version goes up by one with each real rebuild, so comparing it shows whether a Build did
    // any work.
    const std::uint32_t first = terrain->BuildVersion();
    terrain->Build(false);
    EXPECT_EQ(terrain->BuildVersion(), first);
    terrain->Build(true);
    EXPECT_EQ(terrain->BuildVersion(), first + 1);
    // The field is written directly, with no call to announce it; Build has to notice the change
    // by itself.
    terrain->points[2] = {5, 5};
    terrain->Build(false);
    EXPECT_EQ(terrain->BuildVersion(), first + 2);
    // Only the parent changes here, so comparing the terrain's own fields or local transform would
    // miss it.
    terrain->transform->Parent()->SetLocalScale({-1, 1, 1});
    terrain->Build(false);
    EXPECT_EQ(terrain->BuildVersion(), first + 3) << "the triangles must turn round";
    terrain->transform->Parent()->SetLocalPosition({7, 0, 0});
    terrain->Build(false);
    EXPECT_EQ(terrain->BuildVersion(), first + 3) << "moving needs no rebuild";
}

TEST(PathTerrain, BadPathsAreReportedAndBuildWhatTheyCan) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Path points;
        const char* message;
        bool filled;
        bool collider;
    };
    // Messages are given in part and matched as fragments. The two-point case has three entries,
    // but its repeat does not count. The crossing path gets no fill and still keeps its collider
    // outline.
    const Case cases[] = {
        {"not a number",
         {{0, 0}, {nan, 1}, {1, 1}},
         "Block: PathTerrain.points[1] is not a finite",
         false,
         false},
        {"two points",
         {{0, 0}, {1, 1}, {1, 1}},
         "a closed path needs 3 distinct points",
         false,
         false},
        {"a line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "the path encloses no area", false, false},
        {"crossing itself",
         {{0, 0}, {2, 2}, {2, 0}, {0, 2}},
         "the path crosses itself",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::RuntimeFixture fixture;
        LogCapture log;
        PathTerrain* terrain = MakeTerrain(c.points);
        // With a negative width no edge strip is built, even in the case whose collider is.
        terrain->edgeWidth = -1.0f;
        terrain->Build(true);
        EXPECT_EQ(log.Count(c.message), 1);
        EXPECT_EQ(!terrain->FillMesh().Empty(), c.filled);
        EXPECT_EQ(!terrain->Collider().Empty(), c.collider);
        EXPECT_TRUE(terrain->EdgeMesh().Empty());
    }
}

TEST(PathTerrain, APathOfMorePointsThanATerrainTakesIsRefusedWhole) {
    // A circle: every point counts, none is collinear or repeated.
    auto circle = [](std::size_t n) {
        Path points;
        for (std::size_t i = 0; i < n; ++i) {
            // Since i stops at n - 1 the angle never reaches a full turn, so the first point is
            // not repeated at the end.
            const double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(n);
            points.push_back({static_cast<float>(10.0 * std::cos(angle)),
                              static_cast<float>(10.0 * std::sin(angle))});
        }
        return points;
    };
    // Tries both sides of the limit: 1024 points build fully and silently, 1025 leave both fill
    // and collider empty instead of being cut down to fit.
    for (const std::size_t n : {PathTerrain::MAX_POINTS, PathTerrain::MAX_POINTS + 1}) {
        SCOPED_TRACE(n);
        enginetest::RuntimeFixture fixture;
        LogCapture log;
        PathTerrain* terrain = MakeTerrain(circle(n));
        terrain->Build(true);
        const bool refused = n > PathTerrain::MAX_POINTS;
        EXPECT_EQ(log.Count("Slot/Pattern/Block: PathTerrain.points holds 1025 points, more than "
                            "the 1024 a terrain may have; nothing is built"),
                  refused ? 1 : 0)
            << log.Joined();
        EXPECT_EQ(terrain->FillMesh().Empty(), refused);
        EXPECT_EQ(terrain->Collider().Empty(), refused);
    }
}
