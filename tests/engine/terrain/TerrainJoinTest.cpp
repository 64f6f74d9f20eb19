// Built terrain reaching the other modules: its fill and edge drawn by the object's
// MeshRenderer, its outline solid in the object's collider, both mirrored with the object.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/terrain/Terrain.h"
#include "tests/engine/render/RenderTestSupport.h"

using engine::GameObject;
using engine::PathTerrain;
using rendertest::BLACK;
using rendertest::ColorNear;
using rendertest::GREEN;
using rendertest::RED;

namespace {

// A block with a notch cut into its top: x -4..4, y -4..0, the notch x -1..1 down to y -2.
const std::vector<glm::vec2> NOTCHED = {{-4, -4}, {4, -4},  {4, 0},  {1, 0},
                                        {1, -2},  {-1, -2}, {-1, 0}, {-4, 0}};

// Drawing offscreen (20 pixels a unit, (0, 0) at the centre) and a physics world stepped once
// every 0.02 s frame.
class TerrainWorld : public rendertest::RenderFixture {
public:
    TerrainWorld() {
        engine::Time::fixedDeltaTime = 0.02f;
        runtime.AddModule(physics);
    }
    ~TerrainWorld() { runtime.RemoveModule(physics); }

    // The block three units right of a pattern that is mirrored or not, as the stage places
    // patterns: world x is sign * (3 + local x).
    PathTerrain* Block(float sign) {
        GameObject* pattern = GameObject::Create("Pattern");
        pattern->transform->SetLocalScale({sign, 1, 1});
        GameObject* block = GameObject::Create("Block", pattern->transform);
        block->transform->SetLocalPosition({3, 0, 0});
        auto* terrain = block->AddComponent<PathTerrain>();
        terrain->points = NOTCHED;
        terrain->fillColor = {1, 0, 0, 1};
        return terrain;
    }

    // A bouncy ball dropped from (x, 2); returns its body.
    engine::RigidBody2D* Drop(float x) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform->SetPosition({x, 2, 0});
        auto* body = ball->AddComponent<engine::RigidBody2D>();
        auto* circle = ball->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(0.25f);
        circle->SetMaterial({0.0f, 0.8f});
        return body;
    }

    engine::Physics2D physics;
};

TEST(TerrainJoin, TheBuiltBlockDrawsItsFillAndBouncesABallInItsNotchMirroredOrNot) {
    enum class Kind { Polygon, EdgeLoop };
    struct Case {
        const char* name;
        float sign;
        Kind collider;
    };
    const Case cases[] = {{"as drawn", 1, Kind::Polygon},
                          {"mirrored", -1, Kind::Polygon},
                          {"mirrored, an edge loop", -1, Kind::EdgeLoop}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainWorld world;
        PathTerrain* terrain = world.Block(c.sign);
        if (c.collider == Kind::Polygon)
            terrain->gameObject->AddComponent<engine::PolygonCollider2D>();
        else
            terrain->gameObject->AddComponent<engine::EdgeCollider2D>();
        terrain->Build(true);

        auto* renderer = terrain->gameObject->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer) << "a block with a fill gets a renderer";
        const float s = c.sign;
        world.Frames(1);
        EXPECT_TRUE(ColorNear(world.PixelAt({s * 1, -1, 0}), RED)) << "left of the notch";
        EXPECT_TRUE(ColorNear(world.PixelAt({s * 3, -1, 0}), BLACK)) << "in the notch";
        EXPECT_TRUE(ColorNear(world.PixelAt({s * 3, -3, 0}), RED)) << "under the notch";
        EXPECT_TRUE(ColorNear(world.PixelAt({-s * 1.5f, -1, 0}), BLACK)) << "the other side";

        // Dropped into the notch, the ball lands on its floor (y -2), not on the block's top
        // (y 0) as a convex outline would have it, and bounces.
        engine::RigidBody2D* ball = world.Drop(s * 3);
        float lowest = std::numeric_limits<float>::max();
        bool bounced = false;
        for (int frame = 0; frame < 90; ++frame) {
            world.Frames(1, 0.02f);
            lowest = std::min(lowest, ball->Position().y);
            if (lowest < -1.0f && ball->Velocity().y > 1.0f) bounced = true;
        }
        EXPECT_NEAR(lowest, -1.75f, 0.05f) << "resting on the notch's floor";
        EXPECT_TRUE(bounced);
        EXPECT_NEAR(ball->Position().x, s * 3, 0.05f) << "straight down and up";
    }
}

TEST(TerrainJoin, EdgeSpriteRunsOuterSideOutAndARebuildReplacesEverything) {
    TerrainWorld world;
    // The rim is the top half of a sheet whose bottom half is magenta: only the sprite's part
    // of the texture may show.
    auto sheet =
        engine::Texture::Create("sheet", 10, 20, rendertest::Pixels(10, 20, [](int, int y) {
                                    return y < 5    ? glm::vec4(0, 1, 0, 1)
                                           : y < 10 ? glm::vec4(1, 1, 0, 1)
                                                    : glm::vec4(1, 0, 1, 1);
                                }));
    auto rim = std::make_shared<engine::Sprite>();
    rim->name = "rim";
    rim->texture = sheet;
    rim->rect = {0, 10, 10, 10};  // from the bottom-left: green over yellow
    rim->pixelsPerUnit = 10.0f;
    world.module.Sprites().Add(rim);
    PathTerrain* terrain = world.Block(1);
    terrain->edgeSprite.name = "rim";
    terrain->edgeWidth = 0.6f;
    terrain->sortingOrder = 3;
    auto* collider = terrain->gameObject->AddComponent<engine::PolygonCollider2D>();
    terrain->Build(true);
    world.Frames(1);
    // The block's top left of the notch is at y 0, x -1..2 in the world.
    EXPECT_TRUE(ColorNear(world.PixelAt({0, 0.15f, 0}), GREEN)) << "outside: the image's top";
    EXPECT_TRUE(ColorNear(world.PixelAt({0, -0.15f, 0}), {1, 1, 0}))
        << "inside: the image's bottom";
    EXPECT_TRUE(ColorNear(world.PixelAt({0, -1, 0}), RED)) << "the fill beneath";
    EXPECT_EQ(terrain->gameObject->GetComponent<engine::MeshRenderer>()->sortingOrder, 3);
    EXPECT_TRUE(collider->HasShape());

    // A broken path builds nothing: the old picture and the old shape must go too.
    rendertest::LogCapture log;
    terrain->points[2].x = std::numeric_limits<float>::quiet_NaN();
    terrain->Build(true);
    world.Frames(1);
    EXPECT_TRUE(log.Contains("PathTerrain.points[2] is not a finite number"));
    EXPECT_TRUE(ColorNear(world.PixelAt({0, -1, 0}), BLACK));
    EXPECT_TRUE(ColorNear(world.PixelAt({0, 0.15f, 0}), BLACK));
    EXPECT_FALSE(collider->HasShape());
}

}  // namespace
