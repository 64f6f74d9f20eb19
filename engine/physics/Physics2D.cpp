/*
 * Forwards steps, queries and tuning values to a PhysicsWorld, and keeps the process-wide pointer
 * to the instance that bodies and colliders join. Construction checks the settings, builds the
 * world, makes this instance the current one and then takes in objects that are already enabled.
 * Destruction hands the pointer back to the instance that was current before. Scene settings
 * travel the same way as calls from code: through the current instance's public setters and their
 * checks.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D_internal.h"

namespace engine {
namespace {

// Returned by reference so that the constructor and destructor can assign the pointer as well as
// read it.
Physics2D*& CurrentPhysics() {
    static Physics2D* physics = nullptr;
    return physics;
}

}  // namespace

Physics2D::Physics2D(const Settings& settings) {
    Settings checked = settings;
    // One bad component replaces the whole vector: (3, NaN) becomes the default gravity, not (3,
    // -9.81).
    if (!std::isfinite(checked.gravity.x) || !std::isfinite(checked.gravity.y)) {
        LogError("physics: gravity must be finite; (0, -9.81) is used");
        checked.gravity = Settings{}.gravity;
    }
    checked.velocityIterations = std::max(1, checked.velocityIterations);
    checked.positionIterations = std::max(1, checked.positionIterations);
    // The world must exist before this instance becomes current, because whoever finds it through
    // Current() may use the world at once.
    world_ = std::make_unique<PhysicsWorld>(checked);
    previous_ = CurrentPhysics();
    CurrentPhysics() = this;
    // Bodies and colliders that were enabled before the world existed join it now, bodies
    // first so that colliders find them.
    if (!Runtime::HasCurrent()) return;
    std::vector<RigidBody2D*> bodies;
    Runtime::Current().FindObjectsOfType(bodies);
    for (RigidBody2D* body : bodies) {
        if (body->IsActiveAndEnabled()) world_->AddBody(*body);
    }
    std::vector<Collider2D*> colliders;
    Runtime::Current().FindObjectsOfType(colliders);
    for (Collider2D* collider : colliders) {
        if (collider->IsActiveAndEnabled()) world_->AddCollider(*collider);
    }
}

Physics2D::~Physics2D() {
    // An instance that is no longer the latest leaves the pointer alone. The pointer moves before
    // the world goes, so Current() never returns this instance during the teardown.
    if (CurrentPhysics() == this) CurrentPhysics() = previous_;
    world_.reset();
}

Physics2D* Physics2D::Current() {
    return CurrentPhysics();
}

void Physics2D::FixedStep(float fixedDeltaTime) {
    world_->Step(fixedDeltaTime);
}

glm::vec2 Physics2D::Gravity() const {
    return world_->settings.gravity;
}

void Physics2D::SetGravity(glm::vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
        LogError("physics: gravity must be finite; it stays (%g, %g)", world_->settings.gravity.x,
                 world_->settings.gravity.y);
        return;
    }
    // Gravity is kept twice: Gravity() reads the settings copy, while Box2D simulates with its
    // own. Box2D does not wake sleeping bodies for this, so a resting body feels the new value
    // only once something wakes it.
    world_->settings.gravity = gravity;
    world_->World().SetGravity(b2Vec2(gravity.x, gravity.y));
}

int Physics2D::VelocityIterations() const {
    return world_->settings.velocityIterations;
}

int Physics2D::PositionIterations() const {
    return world_->settings.positionIterations;
}

void Physics2D::SetIterations(int velocityIterations, int positionIterations) {
    if (velocityIterations < 1 || positionIterations < 1) {
        LogWarning("physics: iterations %d and %d are raised to at least 1", velocityIterations,
                   positionIterations);
    }
    // Each count is clamped by itself: (0, 5) is stored as (1, 5).
    world_->settings.velocityIterations = std::max(1, velocityIterations);
    world_->settings.positionIterations = std::max(1, positionIterations);
}

bool Physics2D::QueriesHitTriggers() const {
    return world_->settings.queriesHitTriggers;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    world_->settings.queriesHitTriggers = hit;
}

Collider2D* Physics2D::OverlapPoint(glm::vec2 point, int layerMask) {
    return world_->OverlapPoint(point, layerMask);
}

Collider2D* Physics2D::OverlapCircle(glm::vec2 center, float radius, int layerMask) {
    return world_->OverlapCircle(center, radius, layerMask, nullptr);
}

std::size_t Physics2D::OverlapCircleAll(glm::vec2 center, float radius,
                                        std::vector<Collider2D*>& results, int layerMask) {
    // Results are appended, so what the caller already had is not counted: a list that grows from
    // 2 entries to 5 returns 3.
    const std::size_t before = results.size();
    world_->OverlapCircle(center, radius, layerMask, &results);
    return results.size() - before;
}

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance,
                                int layerMask) {
    return world_->Raycast(origin, direction, distance, layerMask);
}

void Physics2D::SyncTransforms() {
    world_->SyncTransforms();
}

Physics2D::Statistics Physics2D::Stats() const {
    Statistics stats;
    const b2World& world = world_->World();
    stats.bodies = world.GetBodyCount();
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        // Fixtures are counted by hand, since b2World has totals for bodies and contacts but none
        // for fixtures; the cost grows with the scene.
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            ++stats.fixtures;
    }
    stats.contacts = world.GetContactCount();
    // Counted per collider pair, not per fixture pair: two colliders touching through three pairs
    // of pieces add 3 to contacts but 1 here.
    stats.touchingPairs = static_cast<int>(world_->Pairs().Size());
    stats.enters = world_->enters;
    return stats;
}

// ---- Scene data ---------------------------------------------------------------------------------

void PhysicsSettings2D::Apply() const {
    Physics2D* physics = Physics2D::Current();
    if (!physics) return;
    // The setters check separately, so gravity that is refused does not stop the iterations and
    // the trigger flag from being applied.
    physics->SetGravity(gravity);
    physics->SetIterations(velocityIterations, positionIterations);
    physics->SetQueriesHitTriggers(queriesHitTriggers);
}

void PhysicsSettings2D::Fields(FieldVisitor& fields) {
    fields.Optional("gravity", gravity);
    fields.Optional("velocityIterations", velocityIterations);
    fields.Optional("positionIterations", positionIterations);
    fields.Optional("queriesHitTriggers", queriesHitTriggers);
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<RigidBody2D>("RigidBody2D");
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<PolygonCollider2D>("PolygonCollider2D");
    registry.Register<EdgeCollider2D>("EdgeCollider2D");
    registry.Register<PhysicsSettings2D>("PhysicsSettings2D");
}

}  // namespace engine
