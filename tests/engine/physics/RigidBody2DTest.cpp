// Rigid bodies: impulses, velocity, sleep, the simulated flag, type changes and how bodies move
// their objects.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsFixture.h"

using namespace physicstest;
using engine::GameObject;
using engine::RigidBodyType2D;

TEST(RigidBody2D, ImpulseChangesVelocityAtOnceByImpulseOverMass) {
    struct Case {
        const char* name;
        float mass;
        RigidBodyType2D type;
        glm::vec2 before, impulse, after;
    };
    const Case cases[] = {
        {"the launch at full power",
         1.0f,
         RigidBodyType2D::Dynamic,
         {0, 0},
         {0, 22.5f},
         {0, 22.5f}},
        {"a heavier frog", 2.0f, RigidBodyType2D::Dynamic, {0, 0}, {0, 22.5f}, {0, 11.25f}},
        {"on top of a velocity", 0.5f, RigidBodyType2D::Dynamic, {1, -3}, {3, -4}, {7, -11}},
        {"kinematic bodies ignore impulses",
         1.0f,
         RigidBodyType2D::Kinematic,
         {0, 1},
         {0, 22.5f},
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture fixture;
        GameObject* frog = Make("Frog", {0, 0});
        auto* body = AddBody(frog, c.type);
        AddCircle(frog, 0.3f);
        body->SetMass(c.mass);
        fixture.Steps(1);
        body->SetVelocity(c.before);
        body->AddImpulse(c.impulse);
        EXPECT_NEAR(body->Velocity().x, c.after.x, 1e-4f);
        EXPECT_NEAR(body->Velocity().y, c.after.y, 1e-4f);
        if (c.type != RigidBodyType2D::Dynamic) continue;
        // Then gravity takes over: one step later it is g * dt slower.
        fixture.Steps(1);
        EXPECT_NEAR(body->Velocity().y, c.after.y - 9.81f * 0.02f, 1e-3f);
    }
}

// The frog's reset puts its body to sleep, keeps it dynamic and stops simulating it; the first
// launch simulates it again and throws it.
TEST(RigidBody2D, SleepAndSimulatedFlagHoldABodyUntilLaunched) {
    PhysicsFixture fixture;
    GameObject* frog = Make("Frog", {0, 5});
    auto* body = AddBody(frog);
    AddCircle(frog, 0.3f);
    GameObject* floor = Make("Floor", {0, -5});
    AddBox(floor, {10, 1});
    fixture.Steps(10);
    ASSERT_LT(body->Velocity().y, -1.0f);

    frog->transform->SetPosition({0, 5, 0});
    body->Sleep();
    body->SetBodyType(RigidBodyType2D::Dynamic);
    body->SetSimulated(false);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(body->Velocity(), glm::vec2(0, 0));
    fixture.Steps(50);
    EXPECT_NEAR(frog->transform->Position().y, 5.0f, 1e-5f);   // no gravity, no motion
    EXPECT_EQ(fixture.physics.OverlapPoint({0, 5}), nullptr);  // no contacts either
    EXPECT_TRUE(body->IsSleeping());

    body->SetSimulated(true);
    body->SetVelocity({0, 0});
    body->AddImpulse({0, 10});
    EXPECT_FALSE(body->IsSleeping());
    fixture.Steps(10);
    EXPECT_GT(frog->transform->Position().y, 6.0f);

    // Asleep while simulated: it hangs where it is until something wakes it.
    body->Sleep();
    const float y = frog->transform->Position().y;
    fixture.Steps(20);
    EXPECT_EQ(frog->transform->Position().y, y);
    body->WakeUp();
    fixture.Steps(20);
    EXPECT_LT(frog->transform->Position().y, y - 0.5f);
}

// A shape switched off, the object moved by a script, the shape switched on again before the
// next step: the shape stands where its object now is, not where the body last was.
TEST(RigidBody2D, AShapeSwitchedOnAfterAMoveStandsWithItsObject) {
    PhysicsFixture fixture;
    GameObject* frog = Make("Frog", {0, 8});
    auto* body = AddBody(frog);
    auto* circle = AddCircle(frog, 0.3f);
    fixture.Steps(2);
    circle->SetEnabled(false);
    frog->transform->SetPosition({0, 2, 0});
    circle->SetEnabled(true);
    body->SetVelocity({0, 0});
    EXPECT_NE(fixture.physics.OverlapPoint({0, 2}), nullptr) << "the shape is at the object";
    EXPECT_EQ(fixture.physics.OverlapPoint({0, 8}), nullptr) << "nothing left where it was";
    fixture.Steps(1);
    EXPECT_NEAR(frog->transform->Position().y, 2.0f, 0.05f);
}

TEST(RigidBody2D, BodyTypeChangesAtRunTime) {
    PhysicsFixture fixture;
    GameObject* piece = Make("Piece", {0, 0});
    auto* body = AddBody(piece, RigidBodyType2D::Static);
    AddBox(piece, {1, 1});
    fixture.Steps(10);
    EXPECT_EQ(piece->transform->Position().y, 0.0f);

    body->SetBodyType(RigidBodyType2D::Dynamic);
    fixture.Steps(10);
    EXPECT_LT(piece->transform->Position().y, -0.1f);

    body->SetBodyType(RigidBodyType2D::Kinematic);
    body->SetVelocity({2, 0});
    const float y = piece->transform->Position().y;
    fixture.Steps(50);  // kinematic: its own velocity, no gravity
    EXPECT_NEAR(piece->transform->Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(piece->transform->Position().y, y, 1e-4f);

    body->SetBodyType(RigidBodyType2D::Static);
    EXPECT_EQ(body->Velocity(), glm::vec2(0, 0));
    // A type from bad data is refused with an error; the body stays as it was.
    LogCapture log;
    body->SetBodyType(static_cast<RigidBodyType2D>(7));
    EXPECT_EQ(body->BodyType(), RigidBodyType2D::Static);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Piece"), std::string::npos);
}

// A spinning body writes its rotation back so that the picture turns the way the body does,
// also under a mirrored pattern (where turning the local rotation one way turns the picture
// the other way), and the picture and the shape stay together.
TEST(RigidBody2D, SpinningBodiesTurnTheirObjectsThePictureWay) {
    struct Case {
        const char* name;
        bool mirroredParent;
        glm::vec2 barDirection;  // where the bar points in the picture after a quarter turn
    };
    // The bar runs along local +x; mirrored, the picture shows it along -x to begin with.
    const Case cases[] = {{"at the root", false, {0, 1}},
                          {"under a mirrored pattern", true, {0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture fixture({0.0f, 0.0f});
        GameObject* pattern = Make("Pattern", {0, 0});
        if (c.mirroredParent) pattern->transform->SetLocalScale({-1, 1, 1});
        GameObject* bar = Make("Bar", {0, 0}, pattern->transform);
        auto* body = AddBody(bar);
        body->SetAngularDrag(0.0f);
        auto* box = AddBox(bar, {4, 0.2f});
        box->SetOffset({2, 0});
        fixture.Steps(1);
        body->SetAngularVelocity(90.0f);  // a quarter turn a second, counter-clockwise
        fixture.Steps(50);
        const glm::vec3 near = bar->transform->TransformPoint({1, 0, 0});
        const glm::vec3 far = bar->transform->TransformPoint({3, 0, 0});
        const glm::vec2 direction = glm::normalize(glm::vec2(far - near));
        EXPECT_LT(glm::distance(direction, c.barDirection), 0.02f)
            << direction.x << ", " << direction.y;
        for (const glm::vec3& p : {near, far})
            EXPECT_EQ(fixture.physics.OverlapPoint({p.x, p.y}), box);
        const glm::vec3 behind = bar->transform->TransformPoint({-1, 0, 0});
        EXPECT_EQ(fixture.physics.OverlapPoint({behind.x, behind.y}), nullptr);
    }
}

TEST(RigidBody2D, FreezeRotationKeepsTheBodyUpright) {
    PhysicsFixture fixture;
    GameObject* ramp = Make("Ramp", {0, 0});
    ramp->transform->SetLocalEulerAngles({0, 0, 30});
    AddBox(ramp, {10, 0.5f});
    GameObject* frog = Make("Frog", {0, 2});
    auto* body = AddBody(frog);
    body->SetFreezeRotation(true);
    AddBox(frog, {0.5f, 0.5f});
    fixture.Steps(60);
    EXPECT_LT(frog->transform->Position().x, -0.5f);  // slid down the ramp
    EXPECT_EQ(frog->transform->LocalRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(body->AngularVelocity(), 0.0f);
}

// The mass in the data is the body's mass whatever its shapes; nonsense is refused.
TEST(RigidBody2D, MassComesFromDataAndRefusesNonsense) {
    PhysicsFixture fixture({0.0f, 0.0f});
    GameObject* frog = Make("Frog", {0, 0});
    auto* body = AddBody(frog);
    AddBox(frog, {3, 3});  // area 9: Box2D alone would weigh it 9
    AddCircle(frog, 1.0f, true);
    body->SetMass(1.5f);
    body->AddImpulse({3, 0});
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);

    LogCapture log;
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY})
        body->SetMass(bad);
    EXPECT_EQ(body->Mass(), 1.5f);
    EXPECT_EQ(log.lines.size(), 4u);
    body->SetVelocity({INFINITY, 0});
    body->AddImpulse({std::nanf(""), 0});
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_NEAR(body->Velocity().x, 2.0f, 1e-4f);
}
