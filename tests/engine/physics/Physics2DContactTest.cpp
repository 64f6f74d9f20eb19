// Trigger and collision callbacks: when they fire, to whom, and what handlers may do in them.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsFixture.h"

using namespace physicstest;
using engine::GameObject;
using engine::RigidBodyType2D;

namespace {

// Moves its object by the transform, as pattern movers and scripted flights do.
class Mover : public engine::Behaviour {
public:
    glm::vec2 velocity{0.0f};
    void FixedUpdate() override {
        transform->SetPosition(transform->Position() +
                               glm::vec3(velocity * engine::Time::fixedDeltaTime, 0.0f));
    }
};

}  // namespace

// A ball passes through a trigger, turns round and passes through again.
TEST(Physics2DContacts, TriggerEntersOncePerEntryAndNeverWhenOff) {
    struct Case {
        const char* name;
        std::function<engine::Collider2D*(GameObject*)> makeTrigger;
        std::function<void(engine::RigidBody2D*, engine::Collider2D*)> before;
        const char* ballEvents;
        const char* triggerEvents;
    };
    const char* twice = "enter Gate, exit Gate, enter Gate, exit Gate";
    const char* twiceBall = "enter Ball, exit Ball, enter Ball, exit Ball";
    auto box = [](GameObject* o) -> engine::Collider2D* { return AddBox(o, {1, 1}, true); };
    const Case cases[] = {
        {"box trigger", box, nullptr, twice, twiceBall},
        {"concave trigger of several convex pieces",
         [](GameObject* o) -> engine::Collider2D* {
             auto* u = o->AddComponent<engine::PolygonCollider2D>();
             // A U whose base the ball runs along, across several convex pieces.
             u->SetPoints({{-1, -0.25f},
                           {1, -0.25f},
                           {1, 1.75f},
                           {0.5f, 1.75f},
                           {0.5f, 0.25f},
                           {-0.5f, 0.25f},
                           {-0.5f, 1.75f},
                           {-1, 1.75f}});
             u->SetTrigger(true);
             return u;
         },
         nullptr, twice, twiceBall},
        {"trigger on a kinematic body",
         [](GameObject* o) -> engine::Collider2D* {
             AddBody(o, RigidBodyType2D::Kinematic);
             return AddBox(o, {1, 1}, true);
         },
         nullptr, twice, twiceBall},
        {"disabled trigger", box,
         [](engine::RigidBody2D*, engine::Collider2D* trigger) { trigger->SetEnabled(false); }, "",
         ""},
        {"ball not simulated", box,
         [](engine::RigidBody2D* ball, engine::Collider2D*) { ball->SetSimulated(false); }, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture fixture({0.0f, 0.0f});
        GameObject* gate = Make("Gate", {0, 0});
        engine::Collider2D* trigger = c.makeTrigger(gate);
        auto* gateLog = gate->AddComponent<ContactLog>();
        GameObject* ball = Make("Ball", {-3, 0});
        auto* body = AddBody(ball);
        AddCircle(ball, 0.25f);
        auto* ballLog = ball->AddComponent<ContactLog>();
        // The same path for every case: by velocity, and by transform for a body that does not
        // move by itself.
        auto* mover = ball->AddComponent<Mover>();
        if (c.before) c.before(body, trigger);
        const bool simulated = body->Simulated();
        auto drive = [&](glm::vec2 v) {
            if (simulated) {
                body->SetVelocity(v);
            } else {
                mover->velocity = v;
            }
        };
        drive({5, 0});
        fixture.Steps(60);  // to x = 3
        EXPECT_NEAR(ball->transform->Position().x, 3.0f, 0.05f);
        drive({-5, 0});
        fixture.Steps(60);
        EXPECT_EQ(ballLog->Joined(), c.ballEvents);
        EXPECT_EQ(gateLog->Joined(), c.triggerEvents);
    }
}

// A kinematic body moved by its transform through static and kinematic things: with full
// kinematic contacts it reports them like any contact, once per overlap; without, nothing.
TEST(Physics2DContacts, FullKinematicContactsReportStaticAndKinematicOverlaps) {
    struct Case {
        const char* name;
        bool flag;
        bool startDynamic;  // becomes kinematic at run time, as the frog does at a stage clear
        const char* events;
    };
    const Case cases[] = {
        {"flag on", true, false, "enter Coin, exit Coin, hit Block, enter Carrier, exit Carrier"},
        {"turned kinematic at run time", true, true,
         "enter Coin, exit Coin, hit Block, enter Carrier, exit Carrier"},
        {"flag off", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture fixture({0.0f, 0.0f});
        GameObject* coin = Make("Coin", {0, 2});
        AddCircle(coin, 0.3f, true);
        auto* coinLog = coin->AddComponent<ContactLog>();
        GameObject* block = Make("Block", {0, 5});
        AddBox(block, {2, 0.5f});
        GameObject* carrier = Make("Carrier", {0, 8});  // a moving piece with a trigger on it
        AddBody(carrier, RigidBodyType2D::Kinematic);
        AddBox(carrier, {1, 1}, true);

        GameObject* frog = Make("Frog", {0, 0});
        frog->tag = "FROG";
        auto* body =
            AddBody(frog, c.startDynamic ? RigidBodyType2D::Dynamic : RigidBodyType2D::Kinematic);
        AddCircle(frog, 0.25f);
        auto* log = frog->AddComponent<ContactLog>();
        body->SetUseFullKinematicContacts(c.flag);
        if (c.startDynamic) {
            body->SetSimulated(false);  // parked until the flight starts
            fixture.Steps(5);
            body->SetSimulated(true);
            body->SetBodyType(RigidBodyType2D::Kinematic);
        }
        auto* mover = frog->AddComponent<Mover>();
        mover->velocity = {0, 10};
        fixture.Steps(100);  // up to y = 20

        EXPECT_EQ(log->Joined(), c.events);
        EXPECT_EQ(coinLog->Joined(), c.flag ? "enter Frog, exit Frog" : "");
        if (c.flag) {
            EXPECT_EQ(log->lastHit.gameObject, block);
            ASSERT_GE(log->lastHit.contactCount, 1);
            const engine::ContactPoint2D& contact = log->lastHit.contacts[0];
            EXPECT_NEAR(contact.point.y, 4.75f, 0.3f);
            EXPECT_LT(glm::distance(contact.normal, glm::vec2(0, -1)), 0.05f);
        }
    }
}

// Both objects hear of a collision; each is told the other collider, its object, its tag and
// the contact points in world space, with the normal pointing at itself.
TEST(Physics2DContacts, CollisionEnterReachesBothSidesWithPointsAndTheOtherCollider) {
    PhysicsFixture fixture;
    GameObject* floor = Make("Floor", {0, -1});
    floor->tag = "Ground";
    auto* floorBox = AddBox(floor, {10, 1});
    auto* floorLog = floor->AddComponent<ContactLog>();
    GameObject* frog = Make("Frog", {2, 1});
    frog->tag = "FROG";
    auto* frogBody = AddBody(frog);
    auto* frogCircle = AddCircle(frog, 0.5f);
    auto* frogLog = frog->AddComponent<ContactLog>();
    fixture.Steps(60);

    EXPECT_EQ(frogLog->Joined(), "hit Floor");
    EXPECT_EQ(floorLog->Joined(), "hit Frog");
    EXPECT_EQ(frogLog->lastHitTag, "Ground");
    EXPECT_EQ(floorLog->lastHitTag, "FROG");
    EXPECT_EQ(frogLog->lastHit.collider, floorBox);
    EXPECT_EQ(frogLog->lastHit.rigidbody, nullptr);
    EXPECT_EQ(floorLog->lastHit.collider, frogCircle);
    EXPECT_EQ(floorLog->lastHit.rigidbody, frogBody);
    ASSERT_EQ(frogLog->lastHit.contactCount, 1);
    EXPECT_NEAR(frogLog->lastHit.contacts[0].point.x, 2.0f, 0.05f);
    EXPECT_NEAR(frogLog->lastHit.contacts[0].point.y, -0.5f, 0.05f);
    EXPECT_LT(glm::distance(frogLog->lastHit.contacts[0].normal, glm::vec2(0, 1)), 1e-3f);
    EXPECT_LT(glm::distance(floorLog->lastHit.contacts[0].normal, glm::vec2(0, -1)), 1e-3f);
    // Falling from 1 m: about 4.4 m/s downwards relative to the floor at the impact.
    EXPECT_NEAR(frogLog->lastHit.relativeVelocity.y, -4.4f, 0.4f);
    EXPECT_NEAR(floorLog->lastHit.relativeVelocity.y, 4.4f, 0.4f);
}

// The frog passes through a coin whose handler (or the frog's) changes the world inside the
// callback. Nothing dangles, each side hears only while it is there, and later steps run.
TEST(Physics2DContacts, HandlersMayDeactivateOrDestroyEitherObject) {
    struct Case {
        const char* name;
        bool coinActs;  // the coin's handler acts; otherwise the frog's does
        std::function<void(engine::Collider2D& other, GameObject* self)> action;
        const char* frogEvents;
        const char* coinEvents;
    };
    auto destroyNow = [](GameObject* object) {
        engine::Runtime::Current().DestroyImmediate(object);
    };
    const Case cases[] = {
        {"coin deactivates itself", true,
         [](engine::Collider2D&, GameObject* self) { self->SetActive(false); },
         "enter Coin, exit Coin", "enter Frog"},
        {"coin destroys itself", true,
         [](engine::Collider2D&, GameObject* self) { engine::Destroy(self); }, "enter Coin",
         "enter Frog"},
        {"coin destroys itself at once", true,
         [&](engine::Collider2D&, GameObject* self) { destroyNow(self); }, "enter Coin",
         "enter Frog"},
        {"frog deactivates the coin", false,
         [](engine::Collider2D& other, GameObject*) { other.gameObject->SetActive(false); },
         "enter Coin, exit Coin", ""},
        {"frog destroys the coin at once", false,
         [&](engine::Collider2D& other, GameObject*) { destroyNow(other.gameObject); },
         "enter Coin", ""},
        {"frog disables the coin's collider", false,
         [](engine::Collider2D& other, GameObject*) { other.SetEnabled(false); },
         "enter Coin, exit Coin", "enter Frog, exit Frog"},
        {"frog destroys itself at once", false,
         [&](engine::Collider2D&, GameObject* self) { destroyNow(self); }, "enter Coin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture fixture({0.0f, 0.0f});
        std::vector<std::string> frogSaw, coinSaw;
        // The frog joins the world first, so it hears first.
        GameObject* frog = Make("Frog", {-2, 0});
        frog->tag = "FROG";
        auto* body = AddBody(frog);
        AddCircle(frog, 0.25f);
        auto* frogLog = frog->AddComponent<ContactLog>();
        frogLog->journal = &frogSaw;
        GameObject* coin = Make("Coin", {0, 0});
        AddCircle(coin, 0.3f, true);
        auto* coinLog = coin->AddComponent<ContactLog>();
        coinLog->journal = &coinSaw;
        GameObject* self = c.coinActs ? coin : frog;
        (c.coinActs ? coinLog : frogLog)->onEnter = [&c, self](engine::Collider2D& other) {
            if (c.coinActs && !other.CompareTag("FROG")) return;
            c.action(other, self);
        };
        body->SetVelocity({5, 0});
        fixture.Steps(60);
        auto join = [](const std::vector<std::string>& events) {
            std::string out;
            for (const auto& e : events)
                out += (out.empty() ? "" : ", ") + e;
            return out;
        };
        EXPECT_EQ(join(frogSaw), c.frogEvents);
        EXPECT_EQ(join(coinSaw), c.coinEvents);
    }
}

// A body's object hears of the contacts of colliders on its children too, and the child does.
TEST(Physics2DContacts, ABodyHearsOfItsChildCollidersContacts) {
    PhysicsFixture fixture({0.0f, 0.0f});
    GameObject* frog = Make("Frog", {-2, 0});
    auto* body = AddBody(frog);
    auto* frogLog = frog->AddComponent<ContactLog>();
    GameObject* skin = Make("Skin", {0, 0}, frog->transform);
    AddCircle(skin, 0.25f);
    auto* skinLog = skin->AddComponent<ContactLog>();
    GameObject* coin = Make("Coin", {0, 0});
    AddCircle(coin, 0.3f, true);
    GameObject* wall = Make("Wall", {3, 0});
    AddBox(wall, {1, 4});
    body->SetVelocity({5, 0});
    fixture.Steps(60);
    EXPECT_EQ(frogLog->Joined(), "enter Coin, exit Coin, hit Wall");
    EXPECT_EQ(skinLog->Joined(), "enter Coin, exit Coin, hit Wall");
}

// Objects without a body: moving them moves their static body, so triggers and queries find
// them at their new place.
TEST(Physics2DContacts, MovingAColliderOnlyObjectMovesItsCollider) {
    PhysicsFixture fixture({0.0f, 0.0f});
    GameObject* pattern = Make("Pattern", {0, 0});
    GameObject* coin = Make("Coin", {1, 0}, pattern->transform);
    auto* circle = AddCircle(coin, 0.3f, true);
    EXPECT_EQ(fixture.physics.OverlapPoint({1, 0}), circle);

    pattern->transform->SetPosition({0, 10, 0});  // the parent moves
    EXPECT_EQ(fixture.physics.OverlapPoint({1, 0}), nullptr);
    EXPECT_EQ(fixture.physics.OverlapPoint({1, 10}), circle);
    coin->transform->SetLocalPosition({-4, 0, 0});  // the object itself moves
    EXPECT_EQ(fixture.physics.OverlapPoint({-4, 10}), circle);

    // Moved onto a resting frog, the coin reports the entry.
    GameObject* frog = Make("Frog", {6, 10});
    AddBody(frog);
    AddCircle(frog, 0.25f);
    auto* log = frog->AddComponent<ContactLog>();
    fixture.Steps(5);
    EXPECT_EQ(log->Joined(), "");
    coin->transform->SetLocalPosition({6, 0, 0});
    fixture.Steps(2);
    EXPECT_EQ(log->Joined(), "enter Coin");
}

// A frog asleep on a piece that scripts carry away must not hang in the air.
TEST(Physics2DContacts, BodiesRestingOnMovedPiecesWake) {
    for (bool kinematicPiece : {true, false}) {
        SCOPED_TRACE(kinematicPiece ? "kinematic piece" : "piece without a body");
        PhysicsFixture fixture;
        GameObject* piece = Make("Piece", {0, 0});
        if (kinematicPiece) AddBody(piece, RigidBodyType2D::Kinematic);
        AddBox(piece, {4, 1});
        GameObject* frog = Make("Frog", {0, 0.75f});
        auto* body = AddBody(frog);
        AddBox(frog, {0.5f, 0.5f});
        fixture.Steps(100);
        ASSERT_TRUE(body->IsSleeping());
        piece->transform->SetPosition({0, -3, 0});
        fixture.Steps(50);
        EXPECT_NEAR(frog->transform->Position().y, -2.25f, 0.05f);
    }
}
