#pragma once
// 2D physics: rigid bodies, colliders, contacts and queries, over Box2D.
//
// The app makes one Physics2D and adds it to the runtime (`runtime.AddModule(physics)`).
// Bodies and colliders join the current world when they become enabled and active and leave
// it when they stop being so. Each fixed step the world, in order:
//   1. pushes transforms that scripts moved to their bodies (a scale change rebuilds shapes),
//   2. steps Box2D by the fixed step,
//   3. writes the poses of moving bodies back to their transforms,
//   4. runs the full-kinematic-contact query of kinematic bodies that asked for it,
//   5. calls trigger and collision callbacks on the behaviours of both objects (a collider's
//      object, and its body's object too when the body sits on a parent).
// Callbacks never run inside Box2D: a handler may move, disable, deactivate or destroy anything.
//
// Units: world units, seconds; angles in this interface are degrees. Colliders follow their
// object's whole world transform: position, rotation, scale and mirroring.

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

class b2Body;
class b2Fixture;

namespace engine {

class ComponentRegistry;
class FieldVisitor;
class PhysicsWorld;
class ShapeSink;
class RigidBody2D;

// How a collider's surface meets others: Box2D mixes friction as the geometric mean and
// bounciness as the larger of the two.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;  // 0 = no bounce, 1 = full bounce
    void Fields(FieldVisitor& fields);
};

struct ContactPoint2D {
    glm::vec2 point{0.0f};    // world space
    glm::vec2 normal{0.0f};   // unit, from the other collider towards the receiving one
    float separation = 0.0f;  // negative while the shapes overlap
};

// What a collision callback is told. Valid during the callback only (a handler that destroys
// the other object at once must not read it afterwards). Solid contacts report their start
// only; contactCount is at least 1 except for full-kinematic contacts Box2D finds no points
// for.
struct Collision2D {
    static constexpr int MAX_CONTACTS = 2;

    Collider2D* collider = nullptr;     // the other object's collider
    Collider2D* ownCollider = nullptr;  // the receiving object's collider
    RigidBody2D* rigidbody = nullptr;   // the other collider's body, or null
    GameObject* gameObject = nullptr;   // the other object
    Transform* transform = nullptr;     // the other object's transform
    // The receiving body's velocity minus the other's at the first contact point, just
    // before the impact.
    glm::vec2 relativeVelocity{0.0f};
    ContactPoint2D contacts[MAX_CONTACTS];
    int contactCount = 0;

    std::span<const ContactPoint2D> Contacts() const {
        return {contacts, static_cast<std::size_t>(contactCount)};
    }
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    float distance = 0.0f;
    float fraction = 0.0f;  // of the cast distance
    explicit operator bool() const { return collider != nullptr; }
};

enum class RigidBodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

// A body that moves its object: dynamic bodies fall and are thrown by impulses, kinematic
// bodies move by their velocity or by scripts moving the transform, static ones stay put.
// Colliders on the same object or on descendants (without a body of their own) are its shapes.
// Disabling the component takes the body out of the world, as deactivating its object does.
// Moving a body's transform teleports it: the velocity stays and a sleeping body sleeps on.
class RigidBody2D final : public Behaviour {
public:
    RigidBody2D() = default;
    ~RigidBody2D() override;

    RigidBodyType2D BodyType() const { return bodyType_; }
    // Allowed at any time; contacts are found afresh for the new type.
    void SetBodyType(RigidBodyType2D type);
    float Mass() const { return mass_; }
    // Positive and finite; anything else is refused with an error.
    void SetMass(float mass);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // A body that is not simulated has no gravity, no contacts and no motion; it keeps its
    // velocity for when it is simulated again.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    // A kinematic body with this on also reports contacts with static and kinematic bodies
    // (entered once per overlap, as triggers, or as collisions when neither is a trigger).
    bool UseFullKinematicContacts() const { return useFullKinematicContacts_; }
    void SetUseFullKinematicContacts(bool use);

    glm::vec2 Velocity() const;
    // Wakes the body when the velocity is not zero. Ignored on static bodies.
    void SetVelocity(glm::vec2 velocity);
    float AngularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);
    // Changes the velocity at once by impulse / mass and wakes the body. Dynamic bodies only.
    void AddImpulse(glm::vec2 impulse);
    // The body's world position (its object's, as of the latest step or push).
    glm::vec2 Position() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    void Fields(FieldVisitor& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplySettings();

    // Data.
    RigidBodyType2D bodyType_ = RigidBodyType2D::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    bool useFullKinematicContacts_ = false;

    // Kept while the body is out of the world, applied when it joins.
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;  // radians per second
    bool asleep_ = false;

    // World state, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::int32_t slot_ = -1;
    std::uint32_t syncedVersion_ = 0;
    glm::vec2 pushedPosition_{0.0f};
    float pushedAngle_ = 0.0f;     // radians, Box2D's angle
    glm::vec2 pushedAxisY_{0.0f};  // the object's y axis at that angle
    glm::vec2 pushedAxisX_{0.0f};
    bool axisValid_ = false;
    bool poseWarned_ = false;
    // Moved by a script but out of reach of everything that can touch it: Box2D still has the
    // pose of the latest push, and the moved pose waits for the body to come within reach.
    bool stale_ = false;
    glm::vec2 stalePosition_{0.0f};
    float reach_ = 0.0f;  // radius round the body's origin that holds all its shapes
    std::vector<Collider2D*> colliders_;
};

// The frame that maps a collider's local geometry into its body's space (Box2D's space for
// its fixtures): x and y are the images of the local axes, origin the image of the origin.
struct Frame2D {
    glm::vec2 x{1.0f, 0.0f};
    glm::vec2 y{0.0f, 1.0f};
    glm::vec2 origin{0.0f};
    glm::vec2 Apply(glm::vec2 p) const { return x * p.x + y * p.y + origin; }
    float Determinant() const { return x.x * y.y - x.y * y.x; }
};

// A shape on its object. Without a body on the object or an ancestor it sits on a static
// body of its own that follows the object when scripts move it. Disabling the collider
// removes its shape (and its contacts, which end with exit callbacks to the other side).
class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    glm::vec2 Offset() const { return offset_; }
    void SetOffset(glm::vec2 offset);
    const PhysicsMaterial2D& Material() const { return material_; }
    void SetMaterial(const PhysicsMaterial2D& material);

    // The body whose shape this is, or null while it sits on its own static body.
    RigidBody2D* AttachedRigidbody() const { return attached_; }
    // True when the collider has a shape in a world (not disabled, not degenerate).
    bool HasShape() const { return !fixtures_.empty(); }
    bool OverlapPoint(glm::vec2 worldPoint) const;

    void Fields(FieldVisitor& fields) final;
    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider2D() = default;
    // Kinds call this when their geometry changes; the shape is rebuilt at once.
    void ShapeChanged();
    // Local geometry, offset included, handed to the sink (which maps and checks it).
    virtual void BuildShapes(ShapeSink& sink) const = 0;
    virtual void KindFields(FieldVisitor& fields) = 0;

private:
    friend class PhysicsWorld;
    friend class ShapeSink;

    bool isTrigger_ = false;
    glm::vec2 offset_{0.0f};
    PhysicsMaterial2D material_;

    // World state, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;           // the body the fixtures are on
    RigidBody2D* attached_ = nullptr;  // its component, or null for an own static body
    bool ownsBody_ = false;
    std::int32_t slot_ = -1;
    std::uint32_t serial_ = 0;  // order of joining: the earlier of two colliders hears first
    std::uint32_t syncedVersion_ = 0;
    Frame2D frame_;  // body space, as the fixtures were last checked against
    glm::vec2 builtAxisX_{0.0f}, builtAxisY_{0.0f};  // world axes at that check
    bool frameValid_ = false;
    bool warned_ = false;  // a degenerate shape was reported and has not been fixed since
    float reach_ = 0.0f;   // of its own body: radius round the origin that holds its shapes
    std::vector<b2Fixture*> fixtures_;
    std::vector<float> builtShape_;  // what the fixtures were built from, to skip no-op rebuilds
};

class BoxCollider2D final : public Collider2D {
public:
    glm::vec2 Size() const { return size_; }
    // Positive sizes; the box is centred on the offset.
    void SetSize(glm::vec2 size);

protected:
    void BuildShapes(ShapeSink& sink) const override;
    void KindFields(FieldVisitor& fields) override;

private:
    glm::vec2 size_{1.0f, 1.0f};
};

class CircleCollider2D final : public Collider2D {
public:
    float Radius() const { return radius_; }
    // Scaled by the larger of the object's two scale factors.
    void SetRadius(float radius);

protected:
    void BuildShapes(ShapeSink& sink) const override;
    void KindFields(FieldVisitor& fields) override;

private:
    float radius_ = 0.5f;
};

// One or more simple polygons (convex or not, either winding); each is split into convex
// pieces. A path that crosses itself or has no area is reported and left out.
class PolygonCollider2D final : public Collider2D {
public:
    const std::vector<std::vector<glm::vec2>>& Paths() const { return paths_; }
    void SetPaths(std::vector<std::vector<glm::vec2>> paths);
    void SetPoints(std::vector<glm::vec2> points) { SetPaths({std::move(points)}); }

protected:
    void BuildShapes(ShapeSink& sink) const override;
    void KindFields(FieldVisitor& fields) override;

private:
    void Decompose() const;

    std::vector<std::vector<glm::vec2>> paths_{
        {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    // Convex pieces of the paths in local space, made when the paths change.
    mutable std::vector<std::vector<glm::vec2>> pieces_;
    mutable const char* decomposeError_ = nullptr;  // why a path was left out
    mutable bool piecesValid_ = false;
};

// A line of connected segments. Two-sided by default; a one-sided chain only stops things
// coming from its right-hand side (the outside of a counter-clockwise loop), and mirroring
// keeps that side where the mirrored picture shows it.
class EdgeCollider2D final : public Collider2D {
public:
    const std::vector<glm::vec2>& Points() const { return points_; }
    void SetPoints(std::vector<glm::vec2> points);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    bool OneSided() const { return oneSided_; }
    void SetOneSided(bool oneSided);

protected:
    void BuildShapes(ShapeSink& sink) const override;
    void KindFields(FieldVisitor& fields) override;

private:
    std::vector<glm::vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    bool loop_ = false;
    bool oneSided_ = false;
};

struct Physics2DSettings {
    glm::vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
};

// The world that steps every body. One per game; the app adds it to the runtime.
class Physics2D final : public FrameModule {
public:
    static constexpr int ALL_LAYERS = -1;

    using Settings = Physics2DSettings;

    explicit Physics2D(const Settings& settings = Settings{});
    ~Physics2D() override;
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // The world bodies and colliders join (the latest made and still alive), or null.
    static Physics2D* Current();

    // Frame step 4: one physics step of `fixedDeltaTime` and the contact callbacks.
    void FixedStep(float fixedDeltaTime) override;

    glm::vec2 Gravity() const;
    void SetGravity(glm::vec2 gravity);
    int VelocityIterations() const;
    int PositionIterations() const;
    // At least 1 each; other values are clamped with a warning.
    void SetIterations(int velocityIterations, int positionIterations);
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);

    // Queries for tools and the autoplay player. They see transforms as they are now (moved
    // objects are pushed first). `layerMask` selects objects by their layer bit.
    Collider2D* OverlapPoint(glm::vec2 point, int layerMask = ALL_LAYERS);
    Collider2D* OverlapCircle(glm::vec2 center, float radius, int layerMask = ALL_LAYERS);
    // Every collider touching the circle, each once; returns how many were added.
    std::size_t OverlapCircleAll(glm::vec2 center, float radius, std::vector<Collider2D*>& results,
                                 int layerMask = ALL_LAYERS);
    // The nearest hit along the ray; a ray that starts inside a shape does not hit that shape.
    RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = INFINITY,
                         int layerMask = ALL_LAYERS);
    // Pushes moved transforms to the bodies now (each step and each query do it anyway).
    void SyncTransforms();

    struct Statistics {
        int bodies = 0;
        int fixtures = 0;
        int contacts = 0;          // Box2D contacts (broad-phase pairs)
        int touchingPairs = 0;     // collider pairs that touch now
        std::uint64_t enters = 0;  // trigger and collision enters dispatched so far
    };
    Statistics Stats() const;

    // The Box2D world behind this one, for tests and benchmarks (Physics2D_internal.h).
    PhysicsWorld& Internals() { return *world_; }

private:
    std::unique_ptr<PhysicsWorld> world_;
    Physics2D* previous_ = nullptr;
};

// Scene data for the world: applied to the current world when enabled.
class PhysicsSettings2D final : public Behaviour {
public:
    glm::vec2 gravity{0.0f, -9.81f};
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;

    void Apply() const;
    void Fields(FieldVisitor& fields) override;
    void OnEnable() override { Apply(); }
};

// Registers RigidBody2D, BoxCollider2D, CircleCollider2D, PolygonCollider2D, EdgeCollider2D
// and PhysicsSettings2D under those names.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
