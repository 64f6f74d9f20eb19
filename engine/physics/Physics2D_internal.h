#pragma once
// Inside the physics module (and its tests and benchmark): the Box2D world behind Physics2D,
// the table of touching collider pairs, and the sink colliders build their shapes into.

#include <cstdint>
#include <span>
#include <vector>

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Physics2D.h"

namespace engine {

// Collider pairs that touch, keyed by the two colliders' ids (lower id first). A pair counts
// its touching Box2D contacts (one per fixture pair) and whether the full-kinematic query saw
// it overlap, so enter and exit are reported once per collider pair however many pieces
// touch. Open addressing: no allocation once the table has grown to the scene's needs.
class ContactPairs {
public:
    struct Key {
        ObjectId a, b;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Pair {
        Key key;
        int touching = 0;                  // Box2D contacts touching now
        std::uint32_t kinematicStamp = 0;  // the latest query that saw the pair overlap
        bool kinematicTouch = false;       // the full-kinematic query sees it overlap
        bool trigger = false;              // kind at the start of this touch
        bool reported = false;             // enter delivered and no exit since
        bool reportedTrigger = false;      // the kind that enter was delivered as
        bool queued = false;               // in the changed list
        bool aFirst = true;                // a joined the world before b: a hears first
        // The first touch's contact, for collision enter: normal from a towards b.
        int pointCount = 0;
        glm::vec2 points[2]{};
        float separations[2]{};
        glm::vec2 normal{0.0f};
        glm::vec2 velocityA{0.0f}, velocityB{0.0f};
    };

    // The canonical key of two colliders; `swapped` tells whether b came first.
    static Key MakeKey(ObjectId first, ObjectId second, bool* swapped);

    Pair* Find(const Key& key);
    Pair& FindOrAdd(const Key& key);
    void Remove(const Key& key);
    // Marks a pair changed so the next dispatch looks at it.
    void Queue(Pair& pair);
    // Hands over the changed keys (and starts a new list for changes made while handling them).
    std::vector<Key>& TakeChanged();
    std::size_t Size() const { return size_; }

private:
    static std::size_t Hash(const Key& key);
    void Grow();

    std::vector<Pair> slots_;  // empty slot: key.a.index == 0
    std::size_t size_ = 0;
    std::vector<Key> changed_, handling_;
};

// Builds a collider's shapes: kinds hand over local geometry; the sink maps it into the body's
// space with the collider's frame, checks it (degenerate shapes are skipped and reported
// once), and records it as plain numbers. The world compares those with what the fixtures
// were built from and only rebuilds when they differ.
class ShapeSink {
public:
    ShapeSink(Collider2D& collider, const Frame2D& frame, std::vector<float>& out)
        : collider_(collider), frame_(frame), out_(out) {}

    void AddCircle(glm::vec2 localCenter, float radius);
    // A convex polygon in either winding, 3 to 8 points, moved by `offset`.
    void AddConvex(std::span<const glm::vec2> localPoints, glm::vec2 offset);
    void AddEdges(std::span<const glm::vec2> localPoints, glm::vec2 offset, bool loop,
                  bool oneSided);
    // Reports a problem with the collider's data (once until the collider builds cleanly).
    void Reject(const char* reason);

    bool Rejected() const { return rejected_; }
    const Frame2D& Frame() const { return frame_; }

    // Record layout: kind, count, then the kind's numbers.
    enum Kind { Circle = 1, Polygon = 2, Edges = 3, OneSidedChain = 4, OneSidedLoop = 5 };

private:
    Collider2D& collider_;
    Frame2D frame_;
    std::vector<float>& out_;
    bool rejected_ = false;
};

// The world: registration of bodies and colliders, the step, contact gathering and dispatch,
// queries.
class PhysicsWorld final : public b2ContactListener {
public:
    explicit PhysicsWorld(const Physics2D::Settings& settings);
    ~PhysicsWorld() override;

    // The fixed step, and its parts in order (the benchmark measures them one by one).
    void Step(float dt);
    // Pushes moved transforms to their bodies. `InReach` (the step's way) leaves static and
    // kinematic bodies that nothing can touch before the step ends at their old Box2D pose
    // until something comes near; `All` pushes every one (queries, tools).
    enum class Sync { All, InReach };
    void SyncTransforms(Sync mode = Sync::All);
    void Simulate(float dt);
    void WriteBack();
    void UpdateKinematicContacts();
    void DispatchContacts();

    void AddBody(RigidBody2D& body);
    void RemoveBody(RigidBody2D& body);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // After a change of a body's data (type, mass, flags).
    void BodyChanged(RigidBody2D& body);
    // After a change of a collider's geometry or material.
    void RebuildCollider(Collider2D& collider);

    b2World& World() { return world_; }
    const b2World& World() const { return world_; }
    b2Body* BodyOf(const RigidBody2D& body) const { return body.body_; }
    b2Body* BodyOf(const Collider2D& collider) const { return collider.body_; }
    static Collider2D* ColliderOf(const b2Fixture* fixture);
    // Whether `a` joined the world no later than `b` (the earlier hears of a contact first).
    static bool JoinedFirst(const Collider2D& a, const Collider2D& b) {
        return a.serial_ <= b.serial_;
    }

    Physics2D::Settings settings;
    std::uint64_t enters = 0;
    ContactPairs& Pairs() { return pairs_; }

    // Queries (transforms are pushed first).
    Collider2D* OverlapPoint(glm::vec2 point, int layerMask);
    Collider2D* OverlapCircle(glm::vec2 center, float radius, int layerMask,
                              std::vector<Collider2D*>* all);
    RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask);

    // b2ContactListener: only records; callbacks run in DispatchContacts.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

private:
    RigidBody2D* FindBodyFor(const Collider2D& collider) const;
    void Attach(Collider2D& collider);
    void Detach(Collider2D& collider);
    void DestroyFixtures(Collider2D& collider);
    void BuildFixtures(Collider2D& collider, bool force);
    void ApplyMass(RigidBody2D& body);
    void PushIfMoved(RigidBody2D& body);
    void PushBody(RigidBody2D& body);
    void PushOwnBody(Collider2D& collider, const Frame2D& world);
    void SyncCollider(Collider2D& collider);
    // Reach: the boxes of everything that can touch a static or kinematic body (dynamic bodies
    // and full-kinematic ones), grown by what they can travel before the next push.
    void GatherReach();
    bool InReach(glm::vec2 from, glm::vec2 to, float radius) const;
    static float ReachOf(const b2Body& body);
    bool RelativeFrame(const Collider2D& collider, Frame2D& frame) const;
    bool QueryFilter(const Collider2D* collider, int layerMask) const;
    void Deliver(const ContactPairs::Pair& pair, bool enter, bool trigger);
    void SendTrigger(ObjectId receiver, ObjectId other, bool enter);
    void SendCollision(ObjectId receiver, ObjectId other, const Collision2D& collision);

    b2World world_;
    std::vector<RigidBody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<RigidBody2D*> fullKinematic_;  // bodies with the flag on, whatever their type
    std::vector<Ref<Collider2D>> pendingAttach_;
    ContactPairs pairs_;
    std::vector<ContactPairs::Key> kinematicKeys_;  // pairs the kinematic query sees touching
    std::uint32_t kinematicStamp_ = 0;
    std::uint32_t nextSerial_ = 0;
    bool stepping_ = false;
    bool dispatching_ = false;
    std::vector<b2AABB> reach_;
    float lastStep_ = 0.02f;
    std::vector<float> shapeScratch_;
    std::vector<b2Vec2> chainScratch_;
    std::vector<Collider2D*> colliderScratch_;
    std::vector<RigidBody2D*> bodyScratch_;
};

}  // namespace engine
