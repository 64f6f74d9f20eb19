// Pieces moved by scripts far from anything that can touch them wait at their old Box2D pose;
// they must still stand in their place before anything reaches them, and queries and the
// body's position must see where the script put them.

#include <gtest/gtest.h>

#include "engine/physics/Physics2D_internal.h"
#include "engine/physics/PhysicsFixture.h"

namespace {

using physicstest::ContactLog;
using physicstest::PhysicsFixture;

enum class Piece { KinematicBody, OwnStaticBody, ChildOfKinematic };

struct ReachCase {
    const char* name;
    Piece piece;
    bool trigger;
    const char* expected;  // what the falling ball hears
};

const ReachCase CASES[] = {
    {"kinematic solid", Piece::KinematicBody, false, "hit Piece"},
    {"kinematic trigger", Piece::KinematicBody, true, "enter Piece, exit Piece"},
    {"static solid", Piece::OwnStaticBody, false, "hit Piece"},
    {"static trigger", Piece::OwnStaticBody, true, "enter Piece, exit Piece"},
    {"carried solid", Piece::ChildOfKinematic, false, "hit Piece"},
};

// A ball falling from y = 6 and one piece of the case's kind at (x, 0).
struct Scene {
    Scene(const ReachCase& c, float x) {
        ball = engine::GameObject::Create("Ball");
        ball->transform->SetPosition({0.0f, 6.0f, 0.0f});
        ball->AddComponent<engine::RigidBody2D>();
        ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        ballLog = ball->AddComponent<ContactLog>();

        engine::GameObject* root = engine::GameObject::Create("Piece");
        root->transform->SetPosition({x, 0.0f, 0.0f});
        engine::GameObject* shape = root;
        if (c.piece != Piece::OwnStaticBody) {
            body = root->AddComponent<engine::RigidBody2D>();
            body->SetBodyType(engine::RigidBodyType2D::Kinematic);
        }
        if (c.piece == Piece::ChildOfKinematic) {
            shape = engine::GameObject::Create("Piece", root->transform);
            shape->transform->SetLocalPosition({0.5f, 0.0f, 0.0f});
        }
        auto* box = shape->AddComponent<engine::BoxCollider2D>();
        box->SetSize({3.0f, 0.5f});
        box->SetTrigger(c.trigger);
        collider = box;
        piece = root->transform;
    }
    b2Vec2 BoxPosition() { return world.physics.Internals().BodyOf(*collider)->GetPosition(); }

    PhysicsFixture world;
    engine::GameObject* ball = nullptr;
    ContactLog* ballLog = nullptr;
    engine::Transform* piece = nullptr;
    engine::RigidBody2D* body = nullptr;
    engine::Collider2D* collider = nullptr;
};

TEST(Physics2DReachTest, MovedIntoThePathInTime) {
    for (const ReachCase& c : CASES) {
        SCOPED_TRACE(c.name);
        Scene scene(c, 40.0f);
        scene.world.Steps(1);
        const b2Vec2 start = scene.BoxPosition();

        // Far away: the script's moves wait, but the body's position reports them.
        for (int i = 1; i <= 5; ++i) {
            scene.piece->SetPosition({40.0f + static_cast<float>(i), 0.0f, 0.0f});
            scene.world.Steps(1);
        }
        EXPECT_FLOAT_EQ(scene.BoxPosition().x, start.x);
        if (scene.body) {
            EXPECT_FLOAT_EQ(scene.body->Position().x, 45.0f);
            EXPECT_TRUE(scene.body->IsAwake());
        }
        // A query sees it where the script put it.
        const engine::RaycastHit2D hit =
            scene.world.physics.Raycast({45.5f, 5.0f}, {0.0f, -1.0f}, 10.0f);
        EXPECT_EQ(hit.collider, scene.collider);

        // Put under the ball: it is there before the ball arrives, and the ball hears it once.
        scene.piece->SetPosition({0.0f, 0.0f, 0.0f});
        scene.world.Steps(80);
        EXPECT_EQ(scene.ballLog->Joined(), c.expected);
    }
}

TEST(Physics2DReachTest, LeavingThePathBeforeTheBallArrivesIsNoContact) {
    for (const ReachCase& c : CASES) {
        SCOPED_TRACE(c.name);
        Scene scene(c, 0.0f);
        scene.world.Steps(20);  // the ball is on its way down, the piece below it
        ASSERT_EQ(scene.ballLog->Joined(), "");
        scene.piece->SetPosition({40.0f, 0.0f, 0.0f});
        scene.world.Steps(80);
        EXPECT_EQ(scene.ballLog->Joined(), "");
        EXPECT_LT(scene.ball->transform->Position().y, -10.0f);  // fell straight through
    }
}

// A fast ball still meets a thin piece that waited far away until the last steps.
TEST(Physics2DReachTest, FastBodyMeetsAPieceThatWaited) {
    PhysicsFixture world;
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->transform->SetPosition({-30.0f, 0.0f, 0.0f});
    auto* body = ball->AddComponent<engine::RigidBody2D>();
    body->SetGravityScale(0.0f);
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
    auto* log = ball->AddComponent<ContactLog>();
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform->SetPosition({60.0f, 0.0f, 0.0f});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 4.0f});
    world.Steps(1);
    body->SetVelocity({60.0f, 0.0f});  // 1.2 units a step: past the wall within one step
    wall->transform->SetPosition({0.0f, 0.0f, 0.0f});
    world.Steps(40);
    EXPECT_EQ(log->Joined(), "hit Wall");
    EXPECT_LT(ball->transform->Position().x, 0.0f);
}

}  // namespace
