// The world: queries, which body a collider belongs to, the order worlds and objects come and
// go in, and components built from scene data.

#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsFixture.h"

using namespace physicstest;
using engine::GameObject;
using engine::RigidBodyType2D;

namespace {

// Writes the frame's calls in order into a shared list.
class Order : public engine::Behaviour {
public:
    std::vector<std::string>* calls = nullptr;
    void FixedUpdate() override { calls->push_back("fixed"); }
    void Update() override { calls->push_back("update"); }
    void OnTriggerEnter2D(engine::Collider2D&) override { calls->push_back("enter"); }
};

}  // namespace

// The world steps once per fixed step, after FixedUpdate and before Update, with the fixed
// step's length: at half speed every other frame has a step, and a pause has none.
TEST(Physics2DWorld, StepsWithTheFixedStepsOfTheFrame) {
    PhysicsFixture fixture({0.0f, 0.0f});
    GameObject* gate = Make("Gate", {0, 1});
    AddBox(gate, {1, 0.2f}, true);
    GameObject* ball = Make("Ball", {0, 0});
    auto* body = AddBody(ball);
    AddCircle(ball, 0.1f);
    std::vector<std::string> calls;
    ball->AddComponent<Order>()->calls = &calls;
    body->SetVelocity({0, 10});
    fixture.Frames(1, 0.02f);  // starts the behaviour
    calls.clear();
    fixture.Frames(6, 0.02f);
    ASSERT_EQ(calls.size(), 13u);
    const auto enter = std::find(calls.begin(), calls.end(), "enter");
    ASSERT_NE(enter, calls.end());
    EXPECT_EQ(*(enter - 1), "fixed");
    EXPECT_EQ(*(enter + 1), "update");

    const float y = ball->transform->Position().y;
    engine::Time::timeScale = 0.5f;
    fixture.Frames(4, 0.02f);
    EXPECT_NEAR(ball->transform->Position().y, y + 0.4f, 1e-4f);
    engine::Time::timeScale = 0.0f;
    fixture.Frames(4, 0.02f);
    EXPECT_NEAR(ball->transform->Position().y, y + 0.4f, 1e-4f);
    engine::Time::timeScale = 1.0f;
}

TEST(Physics2DQueries, PointCircleAndRayFindTheRightColliders) {
    PhysicsFixture fixture({0.0f, 0.0f});
    GameObject* wall = Make("Wall", {5, 0});
    auto* wallBox = AddBox(wall, {1, 10});
    GameObject* coin = Make("Coin", {2, 0});
    auto* coinCircle = AddCircle(coin, 0.5f, true);
    GameObject* fish = Make("Fish", {2, 3});
    fish->layer = 4;
    auto* fishCircle = AddCircle(fish, 0.5f);

    EXPECT_EQ(fixture.physics.OverlapPoint({5, 4.9f}), wallBox);
    EXPECT_EQ(fixture.physics.OverlapPoint({3.5f, 0}), nullptr);
    EXPECT_EQ(fixture.physics.OverlapCircle({3.8f, 0}, 1.0f), wallBox);
    std::vector<engine::Collider2D*> all;
    EXPECT_EQ(fixture.physics.OverlapCircleAll({2, 1.5f}, 1.1f, all), 2u);
    EXPECT_EQ(all.size(), 2u);

    // The nearest hit along the ray, triggers included unless switched off.
    engine::RaycastHit2D hit = fixture.physics.Raycast({0, 0}, {1, 0});
    EXPECT_EQ(hit.collider, coinCircle);
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_LT(glm::distance(hit.normal, glm::vec2(-1, 0)), 1e-3f);
    fixture.physics.SetQueriesHitTriggers(false);
    hit = fixture.physics.Raycast({0, 0}, {2, 0});  // the direction's length does not matter
    EXPECT_EQ(hit.collider, wallBox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_EQ(fixture.physics.OverlapPoint({2, 0}), nullptr);
    EXPECT_FALSE(fixture.physics.Raycast({0, 0}, {1, 0}, 4.0f));  // too short to reach the wall

    // Layer masks pick objects by their layer.
    EXPECT_EQ(fixture.physics.OverlapPoint({2, 3}), fishCircle);
    EXPECT_EQ(fixture.physics.OverlapPoint({2, 3}, ~(1 << 4)), nullptr);
    EXPECT_EQ(fixture.physics.Raycast({2, 10}, {0, -1}, INFINITY, 1 << 4).collider, fishCircle);
}

TEST(Physics2DQueries, BadQueriesAreRefusedWithAnError) {
    PhysicsFixture fixture;
    AddBox(Make("Box", {0, 0}), {1, 1});
    LogCapture log;
    EXPECT_FALSE(fixture.physics.Raycast({0, 5}, {0, 0}));
    EXPECT_FALSE(fixture.physics.Raycast({std::nanf(""), 5}, {0, -1}));
    EXPECT_EQ(fixture.physics.OverlapCircle({0, 0}, -1.0f), nullptr);
    EXPECT_EQ(fixture.physics.OverlapPoint({INFINITY, 0}), nullptr);
    EXPECT_EQ(log.lines.size(), 3u) << log.Joined();
    // Zero-length rays and zero-radius circles are plain answers, not errors.
    EXPECT_FALSE(fixture.physics.Raycast({0, 5}, {0, -1}, 0.0f));
    EXPECT_NE(fixture.physics.OverlapCircle({0, 0}, 0.0f), nullptr);
    EXPECT_EQ(log.lines.size(), 3u) << log.Joined();
}

// Colliders below a body are its shapes and move with it; without the body they fall back to
// a static body of their own, and with it again they rejoin.
TEST(Physics2DWorld, CollidersBelongToTheNearestBodyAbove) {
    PhysicsFixture fixture;
    GameObject* frog = Make("Frog", {0, 10});
    auto* body = AddBody(frog);
    GameObject* feet = Make("Feet", {0, -0.5f}, frog->transform);
    auto* feetBox = AddBox(feet, {0.6f, 0.2f});
    EXPECT_EQ(feetBox->AttachedRigidbody(), body);
    fixture.Steps(25);
    const float y = frog->transform->Position().y;
    EXPECT_LT(y, 9.0f);
    EXPECT_EQ(fixture.physics.OverlapPoint({0, y - 0.5f}), feetBox);

    body->SetEnabled(false);  // the body leaves: the feet stay where they are, static
    fixture.Steps(25);
    EXPECT_EQ(feetBox->AttachedRigidbody(), nullptr);
    EXPECT_EQ(frog->transform->Position().y, y);
    EXPECT_EQ(fixture.physics.OverlapPoint({0, y - 0.5f}), feetBox);

    body->SetEnabled(true);
    EXPECT_EQ(feetBox->AttachedRigidbody(), body);
    fixture.Steps(10);
    EXPECT_LT(frog->transform->Position().y, y - 0.1f);

    // Moved out from under the body, the feet stop following it.
    feet->transform->SetParent(nullptr);
    fixture.Steps(1);
    EXPECT_EQ(feetBox->AttachedRigidbody(), nullptr);
}

TEST(Physics2DWorld, WorldsAndObjectsMayComeAndGoInEitherOrder) {
    {  // objects first, then the world: they join it
        enginetest::RuntimeFixture fixture;
        GameObject* ball = Make("Ball", {0, 0});
        auto* body = AddBody(ball);
        auto* circle = AddCircle(ball, 0.5f);
        EXPECT_FALSE(circle->HasShape());
        engine::Physics2D physics;
        fixture.runtime.AddModule(physics);
        EXPECT_TRUE(circle->HasShape());
        EXPECT_EQ(circle->AttachedRigidbody(), body);
        fixture.Frames(10, 0.02f);
        EXPECT_LT(ball->transform->Position().y, -0.1f);
        fixture.runtime.RemoveModule(physics);
    }
    {  // the world goes first: the objects keep working without it
        enginetest::RuntimeFixture fixture;
        auto physics = std::make_unique<engine::Physics2D>();
        GameObject* ball = Make("Ball", {0, 0});
        auto* body = AddBody(ball);
        auto* circle = AddCircle(ball, 0.5f);
        body->AddImpulse({0, 3});
        physics.reset();
        EXPECT_FALSE(circle->HasShape());
        EXPECT_EQ(body->Velocity(), glm::vec2(0, 3));
        body->SetMass(2.0f);
        circle->SetRadius(1.0f);
        ball->SetActive(false);
        ball->SetActive(true);
        engine::Destroy(ball);
        fixture.Frames(1);
    }
    {  // the runtime goes first: the world forgets the objects as they are freed
        engine::Physics2D physics;
        {
            enginetest::RuntimeFixture fixture;
            GameObject* ball = Make("Ball", {0, 0});
            AddBody(ball);
            AddCircle(ball, 0.5f);
            AddBox(Make("Floor", {0, -1}), {4, 1});
            physics.FixedStep(0.02f);
            EXPECT_EQ(physics.Stats().bodies, 2);
        }
        EXPECT_EQ(physics.Stats().bodies, 0);
        physics.FixedStep(0.02f);
    }
}

// Components come from scene data through the registry, with their fields; values that make
// no sense fall back to defaults with an error naming the object and the field.
TEST(Physics2DWorld, ComponentsBuiltFromSceneData) {
    engine::RegisterPhysicsComponents(engine::ComponentRegistry::Global());
    PhysicsFixture fixture;
    const char* scene = R"({ "objects": [
        { "name": "Settings", "components": [ { "type": "PhysicsSettings2D", "gravity": [0, -20] } ] },
        { "name": "Frog", "tag": "FROG", "transform": { "position": [0, 4, 0] },
          "components": [
            { "type": "RigidBody2D", "mass": 2, "gravityScale": 0.5, "freezeRotation": true },
            { "type": "CircleCollider2D", "radius": 0.25,
              "material": { "friction": 0.1, "bounciness": 0.6 } } ] },
        { "name": "Coin", "transform": { "position": [3, 0, 0] },
          "components": [ { "type": "BoxCollider2D", "isTrigger": true, "size": [1, 2] } ] },
        { "name": "Terrain", "components": [
            { "type": "PolygonCollider2D", "paths": [ [[-5, -1], [5, -1], [5, 0], [-5, 0]] ] },
            { "type": "EdgeCollider2D", "points": [[-5, 3], [-5, -1]], "oneSided": false } ] },
        { "name": "Broken", "components": [ { "type": "RigidBody2D", "mass": -3, "bodyType": 9 } ] }
    ] })";
    LogCapture log;
    std::string error;
    engine::Scene& target = fixture.runtime.ActiveScene();
    ASSERT_TRUE(engine::BuildScene(scene, "test.json", target, &error)) << error;
    std::vector<GameObject*> roots;
    for (std::size_t i = 0; i < target.RootCount(); ++i)
        roots.push_back(target.Root(i));
    for (GameObject* root : roots)
        fixture.runtime.Activate(*root);

    EXPECT_EQ(fixture.physics.Gravity(), glm::vec2(0, -20));
    GameObject* frog = fixture.runtime.Find("Frog");
    auto* body = frog->GetComponent<engine::RigidBody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass(), 2.0f);
    EXPECT_TRUE(body->FreezeRotation());
    auto* circle = frog->GetComponent<engine::CircleCollider2D>();
    EXPECT_EQ(circle->Material().bounciness, 0.6f);
    EXPECT_EQ(circle->AttachedRigidbody(), body);
    auto* coin = fixture.runtime.Find("Coin")->GetComponent<engine::BoxCollider2D>();
    EXPECT_TRUE(coin->IsTrigger());
    EXPECT_EQ(fixture.physics.OverlapPoint({3, 0.9f}), coin);
    EXPECT_NE(fixture.physics.OverlapPoint({4, -0.5f}), nullptr);

    // Half gravity of -20: after 0.2 s the frog has fallen 0.5 * 10 * 0.2^2 = 0.2 (Box2D's
    // integration is a step ahead: 0.22).
    fixture.Steps(10);
    EXPECT_NEAR(frog->transform->Position().y, 4.0f - 0.22f, 0.01f);

    auto* broken = fixture.runtime.Find("Broken")->GetComponent<engine::RigidBody2D>();
    EXPECT_EQ(broken->Mass(), 1.0f);
    EXPECT_EQ(broken->BodyType(), RigidBodyType2D::Dynamic);
    ASSERT_EQ(log.lines.size(), 2u) << log.Joined();
    EXPECT_NE(log.lines[0].find("Broken"), std::string::npos);
    EXPECT_NE(log.Joined().find("field mass"), std::string::npos);
    EXPECT_NE(log.Joined().find("field bodyType"), std::string::npos);

    // Copies of live objects carry their physics along.
    GameObject* copy = engine::Instantiate(*fixture.runtime.Find("Coin"));
    copy->transform->SetPosition({-3, 0, 0});
    EXPECT_EQ(fixture.physics.OverlapPoint({-3, 0.9f}), copy->GetComponent<engine::Collider2D>());
}
