// Collider shapes: how they follow their object's transform (rotation, scale, mirroring) and
// what happens to shapes that make no sense.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include <glm/geometric.hpp>
#include <glm/mat2x2.hpp>

#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/ShapeGeometry_internal.h"

using namespace physicstest;
using engine::GameObject;
using engine::RigidBodyType2D;

namespace {

glm::vec2 WorldNormal(const engine::Transform& transform, glm::vec2 localNormal) {
    const glm::mat4& m = transform.LocalToWorldMatrix();
    const glm::mat2 linear{glm::vec2(m[0]), glm::vec2(m[1])};
    return glm::normalize(glm::transpose(glm::inverse(linear)) * localNormal);
}

std::string Str(glm::vec2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.3f, %.3f)", v.x, v.y);
    return text;
}

}  // namespace

// A ball thrown straight down at a wedge whose slope faces up and to the right. Mirroring
// (of the wedge or of the pattern holding it) must turn the slope to face left, so the ball
// leaves the other way; the bounce keeps the material's share of the speed along the face
// normal.
TEST(Collider2DShapes, BallBouncesOffTheFaceTheMirroringPutThere) {
    struct Case {
        const char* name;
        float degrees;
        bool mirrorWedge, mirrorParent;
        float bounciness;
        int expectedSideSign;  // sign of the ball's x velocity after the bounce
    };
    const Case cases[] = {
        {"plain", 0, false, false, 0.8f, +1},
        {"rotated", 10, false, false, 0.8f, +1},
        {"rotated and mirrored", 10, true, false, 0.8f, -1},
        {"in a mirrored pattern", 10, false, true, 0.8f, -1},
        {"mirrored twice", 10, true, true, 0.5f, +1},
        {"no bounce: slides along the face", 10, false, true, 0.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture fixture({0.0f, 0.0f});
        GameObject* slot = Make("Slot", {0, 0});
        if (c.mirrorParent) slot->transform->SetLocalScale({-1, 1, 1});
        GameObject* wedge = Make("Wedge", {0, 0}, slot->transform);
        wedge->transform->SetLocalEulerAngles({0, 0, c.degrees});
        if (c.mirrorWedge) wedge->transform->SetLocalScale({-1, 1, 1});
        auto* shape = wedge->AddComponent<engine::PolygonCollider2D>();
        shape->SetPoints({{-2, -1}, {2, -1}, {-2, 1}});  // slope from (2,-1) up to (-2,1)
        shape->SetMaterial({0.0f, 0.0f});

        GameObject* ball = Make("Ball", {0, 3});
        auto* body = AddBody(ball);
        body->SetFreezeRotation(true);
        auto* circle = AddCircle(ball, 0.25f);
        circle->SetMaterial({0.0f, c.bounciness});
        auto* log = ball->AddComponent<ContactLog>();
        const glm::vec2 incoming(0.0f, -10.0f);
        body->SetVelocity(incoming);

        int steps = 0;
        while (log->events.empty() && steps++ < 60)
            fixture.Steps(1);
        ASSERT_EQ(log->Joined(), "hit Wedge");
        fixture.Steps(2);

        const glm::vec2 n = WorldNormal(*wedge->transform, glm::normalize(glm::vec2(1, 2)));
        const glm::vec2 expected = incoming - (1.0f + c.bounciness) * glm::dot(incoming, n) * n;
        const glm::vec2 actual = body->Velocity();
        EXPECT_LT(glm::distance(actual, expected), 0.3f)
            << "expected " << Str(expected) << " got " << Str(actual);
        EXPECT_EQ(actual.x > 0.0f ? 1 : -1, c.expectedSideSign) << Str(actual);
        ASSERT_EQ(log->lastHit.contactCount, 1);
        EXPECT_LT(glm::distance(log->lastHit.contacts[0].normal, n), 0.02f)
            << "normal " << Str(log->lastHit.contacts[0].normal) << " face " << Str(n);
        EXPECT_LT(glm::length(log->lastHit.contacts[0].point), 0.3f);
        EXPECT_EQ(log->lastHit.ownCollider, circle);
    }
}

// Shapes that cannot collide are left out with a warning that names the object; valid ones
// (mirrored, scaled, with repeated points) work. Nothing crashes, before or during steps.
TEST(Collider2DShapes, ZeroScalesAndDegenerateShapesAreLeftOutWithAWarning) {
    using Setup = std::function<void(GameObject*)>;
    struct Case {
        const char* name;
        Setup setup;
        bool hasShape;
        const char* warning;  // part of the message, or "" for none
        glm::vec2 inside;     // a world point the shape must cover when it exists
    };
    auto box = [](glm::vec3 scale, glm::vec2 size = {2, 2}) {
        return [=](GameObject* o) {
            o->transform->SetLocalScale(scale);
            AddBox(o, size);
        };
    };
    auto polygon = [](std::vector<glm::vec2> points) {
        return
            [=](GameObject* o) { o->AddComponent<engine::PolygonCollider2D>()->SetPoints(points); };
    };
    auto edge = [](std::vector<glm::vec2> points) {
        return [=](GameObject* o) { o->AddComponent<engine::EdgeCollider2D>()->SetPoints(points); };
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"box with zero x scale", box({0, 1, 1}), false, "zero scale", {}},
        {"box with zero y scale", box({1, 0, 1}), false, "zero scale", {}},
        {"mirrored box", box({-1, 1, 1}), true, "", {0.9f, 0.9f}},
        {"box mirrored both ways and scaled", box({-2, -3, 1}), true, "", {1.9f, -2.9f}},
        {"box with zero size", box({1, 1, 1}, {0, 1}), false, "size must be positive", {}},
        {"box with negative size", box({1, 1, 1}, {-1, 1}), false, "size must be positive", {}},
        {"circle with zero scale",
         [](GameObject* o) {
             o->transform->SetLocalScale({0, 0, 1});
             AddCircle(o, 1.0f);
         },
         false,
         "zero scale",
         {}},
        {"circle flattened on x keeps its larger factor",
         [](GameObject* o) {
             o->transform->SetLocalScale({0, 2, 1});
             AddCircle(o, 1.0f);
         },
         true,
         "",
         {1.9f, 0.0f}},
        {"circle with negative radius",
         [](GameObject* o) { AddCircle(o, -1.0f); },
         false,
         "radius must be a positive number",
         {}},
        {"under a parent with zero scale",
         [](GameObject* o) {
             GameObject* child = Make("Child", {0, 0}, o->transform);
             o->transform->SetLocalScale({0, 1, 1});
             AddBox(child, {1, 1});
         },
         false,
         "zero scale",
         {}},
        {"polygon on one line", polygon({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), false, "no area", {}},
        {"polygon of two points", polygon({{0, 0}, {1, 0}}), false, "fewer than 3", {}},
        {"polygon with repeated points",
         polygon({{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}),
         true,
         "",
         {0.5f, 0.5f}},
        {"polygon that crosses itself",
         polygon({{0, 0}, {1, 1}, {1, 0}, {0, 1}}),
         false,
         "crosses itself",
         {}},
        {"polygon with a point that is not a number",
         polygon({{0, 0}, {1, 0}, {nan, 1}}),
         false,
         "not a finite number",
         {}},
        {"object at a place that is not a number",
         [nan](GameObject* o) {
             o->transform->SetLocalPosition({nan, 0, 0});
             AddBox(o, {1, 1});
         },
         false,
         "not finite",
         {}},
        {"edge of one point", edge({{0, 0}}), false, "2 distinct points", {}},
        {"edge of repeated points", edge({{1, 1}, {1, 1}, {1, 1}}), false, "2 distinct points", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        PhysicsFixture fixture;
        GameObject* object = Make("Piece", {0, 0});
        c.setup(object);
        engine::Collider2D* collider = object->GetComponentInChildren<engine::Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->HasShape(), c.hasShape);
        if (c.hasShape) {
            EXPECT_EQ(fixture.physics.OverlapPoint(c.inside), collider);
        }
        if (*c.warning) {
            ASSERT_EQ(log.lines.size(), 1u) << log.Joined();
            EXPECT_NE(log.lines[0].find(c.warning), std::string::npos) << log.lines[0];
            EXPECT_NE(log.lines[0].find("Piece"), std::string::npos) << log.lines[0];
        } else {
            EXPECT_TRUE(log.lines.empty()) << log.Joined();
        }
        // A ball falling through the place and some steps: no crash, no new messages.
        GameObject* ball = Make("Ball", {0.2f, 3});
        AddBody(ball);
        AddCircle(ball, 0.2f);
        fixture.Steps(60);
        EXPECT_LE(log.lines.size(), 1u) << log.Joined();
    }
}

// A collider squashed to nothing comes back when its scale does, and warns again only after
// it has built cleanly in between.
TEST(Collider2DShapes, ScaleChangesRebuildTheShape) {
    LogCapture log;
    PhysicsFixture fixture;
    GameObject* piece = Make("Piece", {0, 0});
    auto* box = AddBox(piece, {1, 1});
    EXPECT_EQ(fixture.physics.OverlapPoint({0.8f, 0}), nullptr);

    piece->transform->SetLocalScale({2, 1, 1});
    fixture.Steps(1);
    EXPECT_EQ(fixture.physics.OverlapPoint({0.8f, 0}), box);
    EXPECT_EQ(fixture.physics.OverlapPoint({0, 0.8f}), nullptr);

    piece->transform->SetLocalScale({0, 1, 1});
    fixture.Steps(3);
    EXPECT_FALSE(box->HasShape());
    EXPECT_EQ(log.lines.size(), 1u) << log.Joined();

    piece->transform->SetLocalScale({1, 3, 1});
    fixture.Steps(1);
    EXPECT_TRUE(box->HasShape());
    EXPECT_EQ(fixture.physics.OverlapPoint({0, 1.4f}), box);

    piece->transform->SetLocalScale({1, 0, 1});
    fixture.Steps(1);
    EXPECT_EQ(log.lines.size(), 2u) << log.Joined();
}

// A one-sided chain stops a falling ball only when its solid side faces up; mirroring the
// chain left-right must not turn its solid side over.
TEST(Collider2DShapes, OneSidedChainKeepsItsSolidSideWhenMirrored) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        bool mirrored;
        bool stopsBall;
    };
    // Box2D's one-sided chains collide on the right of the direction of travel.
    const std::vector<glm::vec2> solidAbove = {{3, 0}, {1, 0}, {-1, 0}, {-3, 0}};
    const std::vector<glm::vec2> solidBelow = {{-3, 0}, {-1, 0}, {1, 0}, {3, 0}};
    const Case cases[] = {
        {"drawn right to left", solidAbove, false, true},
        {"drawn right to left, mirrored", solidAbove, true, true},
        {"drawn left to right", solidBelow, false, false},
        {"drawn left to right, mirrored", solidBelow, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture fixture;
        GameObject* ledge = Make("Ledge", {0, 0});
        if (c.mirrored) ledge->transform->SetLocalScale({-1, 1, 1});
        auto* chain = ledge->AddComponent<engine::EdgeCollider2D>();
        chain->SetOneSided(true);
        chain->SetPoints(c.points);
        GameObject* ball = Make("Ball", {0.5f, 2});
        AddBody(ball);
        AddCircle(ball, 0.25f);
        fixture.Steps(100);
        const float y = ball->transform->Position().y;
        if (c.stopsBall) {
            EXPECT_NEAR(y, 0.25f, 0.05f);
        } else {
            EXPECT_LT(y, -5.0f);
        }
    }
}

// Concave outlines become several convex pieces that cover the outline exactly.
TEST(Collider2DShapes, ConcavePolygonCoversItsOutlineExactly) {
    PhysicsFixture fixture;
    GameObject* piece = Make("L", {10, 0});
    auto* polygon = piece->AddComponent<engine::PolygonCollider2D>();
    // An L, clockwise, with a collinear point on its long side.
    polygon->SetPoints({{0, 0}, {0, 1.5f}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}});
    struct Probe {
        glm::vec2 local;
        bool inside;
    };
    const Probe probes[] = {{{0.5f, 2.5f}, true},  {{0.5f, 0.5f}, true},  {{2.5f, 0.5f}, true},
                            {{2.0f, 2.0f}, false}, {{1.5f, 1.5f}, false}, {{3.5f, 0.5f}, false},
                            {{0.5f, 3.5f}, false}};
    for (const Probe& p : probes) {
        const glm::vec2 world = p.local + glm::vec2(10, 0);
        EXPECT_EQ(fixture.physics.OverlapPoint(world) == polygon, p.inside) << Str(p.local);
    }
}

TEST(Collider2DShapes, DecompositionGivesConvexPiecesOfAtMostEightPoints) {
    // A star of 12 points, and a comb with deep teeth.
    std::vector<glm::vec2> star;  // filled below
    for (int i = 0; i < 12; ++i) {
        const float angle = static_cast<float>(i) * 3.14159265f / 6.0f;
        const float r = i % 2 ? 1.0f : 3.0f;
        star.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    const std::vector<glm::vec2> comb = {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1},
                                         {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    const std::vector<glm::vec2>* outlines[] = {&star, &comb};
    for (const std::vector<glm::vec2>* outline : outlines) {
        std::vector<std::vector<glm::vec2>> pieces;
        const char* reason = nullptr;
        ASSERT_TRUE(engine::geometry::Decompose(*outline, pieces, &reason)) << reason;
        float area = 0.0f;
        for (const auto& piece : pieces) {
            EXPECT_LE(piece.size(), 8u);
            EXPECT_TRUE(engine::geometry::IsConvex(piece));
            area += engine::geometry::SignedArea(piece);
        }
        EXPECT_NEAR(area, std::abs(engine::geometry::SignedArea(*outline)), 1e-3f);
    }
}
