// The world behind Physics2D. Sections:
//   1. helpers: frames and poses
//   2. registration: bodies, colliders, attaching colliders to bodies, fixtures, mass
//   3. the step: pushing moved transforms, stepping, writing poses back
//   4. contacts: gathering from Box2D, the full-kinematic query, dispatch
// Queries are in PhysicsQueries.cpp.

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D_internal.h"

namespace engine {
namespace {

// A collider whose frame moved less than this relative to its body keeps its fixtures.
constexpr float FRAME_TOLERANCE = 1e-5f;
// Rebuild records that differ by less than this are the same shape.
constexpr float SHAPE_TOLERANCE = 1e-5f;
// A pushed pose this close to the body's is not pushed again.
constexpr float POSE_TOLERANCE = 1e-6f;
// A static or kinematic piece moved by a script waits at its old Box2D pose while it is
// farther than this from every dynamic and full-kinematic body (world units), plus what that
// body travels in REACH_STEPS steps at its speed: Box2D makes a contact pair when the
// (velocity-grown) boxes meet, a step before the shapes can touch, so the piece is in its place
// well before. Only static and kinematic pieces wait: they never touch one another.
constexpr float REACH_SLACK = 1.0f;
constexpr float REACH_STEPS = 4.0f;

// ---- 1. Helpers ---------------------------------------------------------------------------------

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

bool Near(float a, float b, float tolerance) {
    return std::abs(a - b) <= tolerance * std::max(1.0f, std::abs(a));
}

bool Near(glm::vec2 a, glm::vec2 b, float tolerance) {
    return Near(a.x, b.x, tolerance) && Near(a.y, b.y, tolerance);
}

// The plane part of a transform's world matrix.
Frame2D WorldFrame(const Transform& transform) {
    const glm::mat4& m = transform.LocalToWorldMatrix();
    return {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}, {m[3][0], m[3][1]}};
}

struct Pose {
    b2Vec2 position;
    float angle;
};

// A body's pose: its object's origin and the direction of its y axis. Scale and mirroring
// stay in the shapes, so a mirrored piece that rotates keeps its fixtures. Pieces that only
// slide keep their y axis: `axis` and `angle`, when given, are the last one seen and its angle.
bool PoseOf(const Frame2D& frame, Pose& pose, const glm::vec2* axis = nullptr, float angle = 0.0f) {
    if (axis && frame.y == *axis) {
        pose.angle = angle;
    } else {
        const bool flatY = frame.y.x == 0.0f && frame.y.y == 0.0f;
        pose.angle = flatY ? std::atan2(frame.x.y, frame.x.x) : std::atan2(-frame.y.x, frame.y.y);
    }
    pose.position = b2Vec2(frame.origin.x, frame.origin.y);
    return Finite(frame.origin) && std::isfinite(pose.angle);
}

// The angle equal to `angle` modulo a turn that lies nearest `reference` (Box2D's angles run
// on past a turn as bodies spin).
float NearestTurn(float angle, float reference) {
    constexpr float TURN = 2.0f * std::numbers::pi_v<float>;
    return angle + TURN * std::round((reference - angle) / TURN);
}

bool SamePose(const Pose& pose, b2Vec2 position, float angle) {
    return std::abs(pose.position.x - position.x) <=
               POSE_TOLERANCE * (1.0f + std::abs(position.x)) &&
           std::abs(pose.position.y - position.y) <=
               POSE_TOLERANCE * (1.0f + std::abs(position.y)) &&
           std::abs(pose.angle - angle) <= POSE_TOLERANCE;
}

const char* PathOf(const Component& component) {
    static thread_local std::string path;
    path = component.gameObject ? component.gameObject->Path() : std::string("?");
    return path.c_str();
}

bool SameShape(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!Near(a[i], b[i], SHAPE_TOLERANCE)) return false;
    }
    return true;
}

// Whether two frames' axes differ by a turn at most (same lengths, angle and handedness): a
// piece that only slid or turned keeps its shapes in its body's space.
bool OnlyTurned(glm::vec2 x, glm::vec2 y, glm::vec2 builtX, glm::vec2 builtY) {
    return Near(glm::dot(x, x), glm::dot(builtX, builtX), FRAME_TOLERANCE) &&
           Near(glm::dot(y, y), glm::dot(builtY, builtY), FRAME_TOLERANCE) &&
           Near(glm::dot(x, y), glm::dot(builtX, builtY), FRAME_TOLERANCE) &&
           Near(x.x * y.y - x.y * y.x, builtX.x * builtY.y - builtX.y * builtY.x, FRAME_TOLERANCE);
}

b2Vec2 ToB2(glm::vec2 v) {
    return {v.x, v.y};
}

glm::vec2 ToGlm(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace

PhysicsWorld::PhysicsWorld(const Physics2D::Settings& worldSettings)
    : settings(worldSettings), world_(ToB2(worldSettings.gravity)) {
    world_.SetContactListener(this);
    bodies_.reserve(256);
    bodyScratch_.reserve(256);
    reach_.reserve(16);
    colliders_.reserve(1024);
    kinematicKeys_.reserve(64);
    shapeScratch_.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    // The Box2D world frees every body and fixture; the components only forget them.
    for (RigidBody2D* body : bodies_) {
        const b2Vec2 v = body->body_->GetLinearVelocity();
        body->velocity_ = ToGlm(v);
        body->world_ = nullptr;
        body->body_ = nullptr;
        body->slot_ = -1;
        body->colliders_.clear();
    }
    for (Collider2D* collider : colliders_) {
        collider->world_ = nullptr;
        collider->body_ = nullptr;
        collider->attached_ = nullptr;
        collider->ownsBody_ = false;
        collider->slot_ = -1;
        collider->fixtures_.clear();
        collider->builtShape_.clear();
        collider->frameValid_ = false;
    }
}

Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// ---- 2. Registration ----------------------------------------------------------------------------

void PhysicsWorld::AddBody(RigidBody2D& rb) {
    if (rb.world_) return;
    b2BodyDef def;
    switch (rb.bodyType_) {
        case RigidBodyType2D::Kinematic:
            def.type = b2_kinematicBody;
            break;
        case RigidBodyType2D::Static:
            def.type = b2_staticBody;
            break;
        default:
            def.type = b2_dynamicBody;
            break;
    }
    Pose pose{b2Vec2(0.0f, 0.0f), 0.0f};
    if (!PoseOf(WorldFrame(*rb.transform), pose)) {
        LogWarning("physics: \"%s\": the transform is not finite; the body starts at the origin",
                   PathOf(rb));
        pose = {b2Vec2(0.0f, 0.0f), 0.0f};
    }
    def.position = pose.position;
    def.angle = pose.angle;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = rb.freezeRotation_;
    def.enabled = rb.simulated_;
    def.awake = !rb.asleep_;
    rb.body_ = world_.CreateBody(&def);
    rb.world_ = this;
    rb.slot_ = static_cast<std::int32_t>(bodies_.size());
    bodies_.push_back(&rb);
    rb.syncedVersion_ = rb.transform->Version();
    rb.pushedPosition_ = ToGlm(pose.position);
    rb.pushedAngle_ = pose.angle;
    rb.poseWarned_ = false;
    rb.stale_ = false;
    {
        const Frame2D frame = WorldFrame(*rb.transform);
        rb.pushedAxisX_ = frame.x;
        rb.pushedAxisY_ = frame.y;
    }
    if (rb.useFullKinematicContacts_) fullKinematic_.push_back(&rb);

    // Colliders here and below that have no nearer body become this body's shapes.
    colliderScratch_.clear();
    rb.gameObject->GetComponentsInChildren(colliderScratch_, false);
    for (Collider2D* collider : colliderScratch_) {
        if (collider->world_ != this || collider->attached_ == &rb) continue;
        if (FindBodyFor(*collider) != &rb) continue;
        if (collider->body_) Detach(*collider);
        Attach(*collider);
    }
    colliderScratch_.clear();
    ApplyMass(rb);
}

void PhysicsWorld::RemoveBody(RigidBody2D& rb) {
    if (rb.world_ != this) return;
    rb.velocity_ = ToGlm(rb.body_->GetLinearVelocity());
    rb.angularVelocity_ = rb.body_->GetAngularVelocity();
    rb.asleep_ = !rb.body_->IsAwake();
    // Its colliders find another body (or their own) at the next step.
    for (Collider2D* collider : rb.colliders_) {
        DestroyFixtures(*collider);
        collider->body_ = nullptr;
        collider->attached_ = nullptr;
        collider->frameValid_ = false;
        pendingAttach_.emplace_back(collider);
    }
    rb.colliders_.clear();
    world_.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    rb.stale_ = false;
    fullKinematic_.erase(std::remove(fullKinematic_.begin(), fullKinematic_.end(), &rb),
                         fullKinematic_.end());
    RigidBody2D* last = bodies_.back();
    bodies_[rb.slot_] = last;
    last->slot_ = rb.slot_;
    bodies_.pop_back();
    rb.slot_ = -1;
    rb.world_ = nullptr;
}

void PhysicsWorld::BodyChanged(RigidBody2D& rb) {
    if (rb.world_ != this) return;
    const bool listed =
        std::find(fullKinematic_.begin(), fullKinematic_.end(), &rb) != fullKinematic_.end();
    if (rb.useFullKinematicContacts_ && !listed) fullKinematic_.push_back(&rb);
    if (!rb.useFullKinematicContacts_ && listed) {
        fullKinematic_.erase(std::remove(fullKinematic_.begin(), fullKinematic_.end(), &rb),
                             fullKinematic_.end());
    }
    ApplyMass(rb);
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
    if (collider.world_) return;
    collider.world_ = this;
    collider.serial_ = ++nextSerial_;
    collider.slot_ = static_cast<std::int32_t>(colliders_.size());
    colliders_.push_back(&collider);
    Attach(collider);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
    if (collider.world_ != this) return;
    if (collider.body_) Detach(collider);
    Collider2D* last = colliders_.back();
    colliders_[collider.slot_] = last;
    last->slot_ = collider.slot_;
    colliders_.pop_back();
    collider.slot_ = -1;
    collider.world_ = nullptr;
}

void PhysicsWorld::RebuildCollider(Collider2D& collider) {
    if (collider.world_ != this || !collider.body_) return;
    // Shapes are laid out in the body's space: the body must stand where its object is.
    if (collider.attached_) PushIfMoved(*collider.attached_);
    BuildFixtures(collider, true);
}

RigidBody2D* PhysicsWorld::FindBodyFor(const Collider2D& collider) const {
    for (GameObject* object = collider.gameObject; object; object = object->Parent()) {
        auto* body = object->GetComponent<RigidBody2D>();
        if (body && body->world_ == this && body->body_) return body;
    }
    return nullptr;
}

void PhysicsWorld::Attach(Collider2D& collider) {
    if (RigidBody2D* rb = FindBodyFor(collider)) {
        PushIfMoved(*rb);  // the new shape is laid out in the body's space
        collider.body_ = rb->body_;
        collider.attached_ = rb;
        collider.ownsBody_ = false;
        rb->colliders_.push_back(&collider);
    } else {
        Pose pose{b2Vec2(0.0f, 0.0f), 0.0f};
        if (!PoseOf(WorldFrame(*collider.transform), pose)) pose = {b2Vec2(0.0f, 0.0f), 0.0f};
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.position;
        def.angle = pose.angle;
        collider.body_ = world_.CreateBody(&def);
        collider.attached_ = nullptr;
        collider.ownsBody_ = true;
    }
    collider.syncedVersion_ = collider.transform->Version();
    const Frame2D world = WorldFrame(*collider.transform);
    collider.builtAxisX_ = world.x;
    collider.builtAxisY_ = world.y;
    collider.frameValid_ = false;
    BuildFixtures(collider, true);
}

void PhysicsWorld::Detach(Collider2D& collider) {
    DestroyFixtures(collider);
    if (collider.ownsBody_) {
        world_.DestroyBody(collider.body_);
    } else if (RigidBody2D* rb = collider.attached_) {
        auto& list = rb->colliders_;
        list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
        ApplyMass(*rb);
    }
    collider.body_ = nullptr;
    collider.attached_ = nullptr;
    collider.ownsBody_ = false;
    collider.frameValid_ = false;
}

void PhysicsWorld::DestroyFixtures(Collider2D& collider) {
    // Destroying a fixture ends its contacts: EndContact records the exits for dispatch.
    for (b2Fixture* fixture : collider.fixtures_)
        collider.body_->DestroyFixture(fixture);
    collider.fixtures_.clear();
    collider.builtShape_.clear();
}

bool PhysicsWorld::RelativeFrame(const Collider2D& collider, Frame2D& frame) const {
    const Frame2D world = WorldFrame(*collider.transform);
    const b2Transform& xf = collider.body_->GetTransform();
    // Rotate back by the body's angle: R^T v.
    auto back = [&xf](glm::vec2 v) {
        return glm::vec2(xf.q.c * v.x + xf.q.s * v.y, -xf.q.s * v.x + xf.q.c * v.y);
    };
    frame.x = back(world.x);
    frame.y = back(world.y);
    frame.origin = back(world.origin - ToGlm(xf.p));
    return Finite(frame.x) && Finite(frame.y) && Finite(frame.origin);
}

void PhysicsWorld::BuildFixtures(Collider2D& collider, bool force) {
    Frame2D frame;
    if (!RelativeFrame(collider, frame)) {
        if (!collider.warned_) {
            LogWarning("physics: \"%s\": the transform is not finite; the shape is left out",
                       PathOf(collider));
            collider.warned_ = true;
        }
        DestroyFixtures(collider);
        collider.frameValid_ = false;
        if (collider.attached_) ApplyMass(*collider.attached_);
        return;
    }
    if (!force && collider.frameValid_ && Near(frame.x, collider.frame_.x, FRAME_TOLERANCE) &&
        Near(frame.y, collider.frame_.y, FRAME_TOLERANCE) &&
        Near(frame.origin, collider.frame_.origin, FRAME_TOLERANCE)) {
        return;
    }
    collider.frame_ = frame;
    collider.frameValid_ = true;

    shapeScratch_.clear();
    ShapeSink sink(collider, frame, shapeScratch_);
    collider.BuildShapes(sink);
    if (!sink.Rejected()) collider.warned_ = false;
    if (!force && SameShape(shapeScratch_, collider.builtShape_)) return;

    DestroyFixtures(collider);
    collider.builtShape_.assign(shapeScratch_.begin(), shapeScratch_.end());

    const PhysicsMaterial2D& material = collider.material_;
    b2FixtureDef def;
    def.friction = std::isfinite(material.friction) ? std::max(material.friction, 0.0f) : 0.4f;
    def.restitution =
        std::isfinite(material.bounciness) ? std::clamp(material.bounciness, 0.0f, 1.0f) : 0.0f;
    def.isSensor = collider.isTrigger_;
    def.density = collider.isTrigger_ ? 0.0f : 1.0f;  // triggers weigh nothing
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        collider.fixtures_.push_back(collider.body_->CreateFixture(&def));
    };

    const std::vector<float>& r = collider.builtShape_;
    for (std::size_t at = 0; at + 2 <= r.size();) {
        const int kind = static_cast<int>(r[at]);
        const int count = static_cast<int>(r[at + 1]);
        const float* data = r.data() + at + 2;
        b2Vec2 points[b2_maxPolygonVertices];
        switch (kind) {
            case ShapeSink::Circle: {
                b2CircleShape circle;
                circle.m_p = b2Vec2(data[0], data[1]);
                circle.m_radius = data[2];
                add(circle);
                at += 5;
                continue;
            }
            case ShapeSink::Polygon: {
                for (int i = 0; i < count; ++i)
                    points[i] = b2Vec2(data[2 * i], data[2 * i + 1]);
                b2PolygonShape polygon;
                polygon.Set(points, count);
                add(polygon);
                break;
            }
            case ShapeSink::Edges:
                for (int i = 0; i + 1 < count; ++i) {
                    b2EdgeShape edge;
                    edge.SetTwoSided(b2Vec2(data[2 * i], data[2 * i + 1]),
                                     b2Vec2(data[2 * i + 2], data[2 * i + 3]));
                    add(edge);
                }
                break;
            case ShapeSink::OneSidedChain:
            case ShapeSink::OneSidedLoop: {
                chainScratch_.clear();
                for (int i = 0; i < count; ++i)
                    chainScratch_.emplace_back(data[2 * i], data[2 * i + 1]);
                const b2Vec2* vertices = chainScratch_.data();
                b2ChainShape chain;
                if (kind == ShapeSink::OneSidedLoop) {
                    chain.CreateLoop(vertices, count);
                } else {
                    // Ghost points straight on past the ends: the ends are plain corners.
                    const b2Vec2 first = vertices[0], last = vertices[count - 1];
                    const b2Vec2 before = first + (first - vertices[1]);
                    const b2Vec2 after = last + (last - vertices[count - 2]);
                    chain.CreateChain(vertices, count, before, after);
                }
                add(chain);
                break;
            }
            default:
                at = r.size();
                continue;
        }
        at += 2 + 2 * static_cast<std::size_t>(count);
    }
    if (collider.attached_) {
        ApplyMass(*collider.attached_);
        collider.attached_->reach_ = ReachOf(*collider.body_);
    } else {
        collider.reach_ = ReachOf(*collider.body_);
    }
}

float PhysicsWorld::ReachOf(const b2Body& body) {
    const b2Transform& xf = body.GetTransform();
    float farthest = 0.0f;
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape& shape = *f->GetShape();
        for (int child = 0; child < shape.GetChildCount(); ++child) {
            b2AABB box;
            shape.ComputeAABB(&box, xf, child);
            const float dx =
                std::max(std::abs(box.lowerBound.x - xf.p.x), std::abs(box.upperBound.x - xf.p.x));
            const float dy =
                std::max(std::abs(box.lowerBound.y - xf.p.y), std::abs(box.upperBound.y - xf.p.y));
            farthest = std::max(farthest, dx * dx + dy * dy);
        }
    }
    return std::sqrt(farthest);
}

void PhysicsWorld::ApplyMass(RigidBody2D& rb) {
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Box2D spreads mass by area (density 1 on solid shapes); the body's mass is data, so
    // scale that spread to it.
    body->ResetMassData();
    const float areaMass = body->GetMass();
    const b2Vec2 center = body->GetLocalCenter();
    const float centerSquared = b2Dot(center, center);
    b2MassData data;
    data.mass = rb.mass_;
    data.center = b2Vec2(0.0f, 0.0f);
    data.I = 0.0f;
    if (areaMass > 0.0f) {
        data.center = center;
        const float inertiaAtCenter = std::max(0.0f, body->GetInertia() - areaMass * centerSquared);
        data.I = inertiaAtCenter * (rb.mass_ / areaMass) + rb.mass_ * centerSquared;
        // Box2D insists on a positive inertia about the centre once it is given one.
        if (!(data.I - rb.mass_ * centerSquared > 0.0f)) data.I = 0.0f;
    }
    body->SetMassData(&data);
}

// ---- 3. The step --------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    if (stepping_) {
        LogError("physics: a step was asked for from inside a contact callback; ignored");
        return;
    }
    stepping_ = true;
    lastStep_ = dt;
    SyncTransforms(Sync::InReach);
    Simulate(dt);
    WriteBack();
    UpdateKinematicContacts();
    DispatchContacts();
    stepping_ = false;
}

void PhysicsWorld::Simulate(float dt) {
    world_.Step(dt, settings.velocityIterations, settings.positionIterations);
}

void PhysicsWorld::SyncTransforms(Sync mode) {
    if (!pendingAttach_.empty()) {
        for (const Ref<Collider2D>& ref : pendingAttach_) {
            Collider2D* collider = ref.Get();
            if (collider && collider->world_ == this && !collider->body_) Attach(*collider);
        }
        pendingAttach_.clear();
    }
    // What can touch pieces moves first: reach is measured from where it stands now.
    const bool inReach = mode == Sync::InReach;
    bodyScratch_.clear();
    for (RigidBody2D* rb : bodies_) {
        if (rb->transform->Version() == rb->syncedVersion_) continue;
        const b2Body& body = *rb->body_;
        const bool canWait = inReach && rb->bodyType_ != RigidBodyType2D::Dynamic &&
                             !rb->useFullKinematicContacts_ && body.IsEnabled() &&
                             body.GetLinearVelocity() == b2Vec2_zero &&
                             body.GetAngularVelocity() == 0.0f;
        if (canWait) {
            bodyScratch_.push_back(rb);
        } else {
            PushBody(*rb);
        }
    }
    if (inReach) GatherReach();
    for (RigidBody2D* rb : bodyScratch_) {
        const Frame2D frame = WorldFrame(*rb->transform);
        const glm::vec2 to = frame.origin;
        // A change of scale or mirroring is a change of shape: that is never left waiting.
        const bool reshaped = !OnlyTurned(frame.x, frame.y, rb->pushedAxisX_, rb->pushedAxisY_);
        if (reshaped || InReach(rb->pushedPosition_, to, rb->reach_)) {
            PushBody(*rb);
        } else {
            // Its version stays behind, so it is looked at again next step.
            rb->stale_ = true;
            rb->stalePosition_ = to;
        }
    }
    bodyScratch_.clear();

    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider2D& collider = *colliders_[i];
        if (collider.transform->Version() == collider.syncedVersion_ || !collider.body_) continue;
        // Shapes on a body that waits wait with it (they are laid out in its space).
        if (collider.attached_ && collider.attached_->stale_) continue;
        if (inReach && collider.ownsBody_ && collider.frameValid_) {
            const Frame2D world = WorldFrame(*collider.transform);
            const b2Vec2 at = collider.body_->GetPosition();
            if (OnlyTurned(world.x, world.y, collider.builtAxisX_, collider.builtAxisY_) &&
                !InReach({at.x, at.y}, world.origin, collider.reach_)) {
                continue;
            }
        }
        SyncCollider(collider);
    }
}

void PhysicsWorld::SyncCollider(Collider2D& collider) {
    collider.syncedVersion_ = collider.transform->Version();
    const Frame2D world = WorldFrame(*collider.transform);
    bool onBodyObject = collider.ownsBody_;
    if (collider.ownsBody_) {
        PushOwnBody(collider, world);
    } else if (collider.attached_->gameObject == collider.gameObject) {
        onBodyObject = true;
    } else {
        // Reparented away from its body: find the right one.
        bool under = false;
        for (GameObject* o = collider.gameObject; o && !under; o = o->Parent())
            under = o == collider.attached_->gameObject;
        if (!under) {
            Detach(collider);
            Attach(collider);
            return;
        }
    }
    // On its body's own object the shape depends only on the object's scale, mirroring and
    // shear (the rest is the body's pose): a piece that slides or turns keeps its fixtures.
    if (onBodyObject && collider.frameValid_ && world.x == collider.builtAxisX_ &&
        world.y == collider.builtAxisY_) {
        return;
    }
    collider.builtAxisX_ = world.x;
    collider.builtAxisY_ = world.y;
    BuildFixtures(collider, false);
}

void PhysicsWorld::GatherReach() {
    reach_.clear();
    for (const RigidBody2D* rb : bodies_) {
        const b2Body& body = *rb->body_;
        const bool touches = body.GetType() == b2_dynamicBody ||
                             (body.GetType() == b2_kinematicBody && rb->useFullKinematicContacts_);
        if (!touches || !body.IsEnabled() || !body.GetFixtureList()) continue;
        const float travel =
            REACH_SLACK + REACH_STEPS * body.GetLinearVelocity().Length() * lastStep_;
        const float grow = rb->reach_ + travel;
        const b2Vec2 p = body.GetPosition();
        reach_.push_back({{p.x - grow, p.y - grow}, {p.x + grow, p.y + grow}});
    }
}

bool PhysicsWorld::InReach(glm::vec2 from, glm::vec2 to, float radius) const {
    if (!Finite(from) || !Finite(to) || !std::isfinite(radius)) return true;
    const auto inside = [radius](const b2AABB& box, glm::vec2 p) {
        return p.x >= box.lowerBound.x - radius && p.x <= box.upperBound.x + radius &&
               p.y >= box.lowerBound.y - radius && p.y <= box.upperBound.y + radius;
    };
    for (const b2AABB& box : reach_) {
        if (inside(box, from) || inside(box, to)) return true;
    }
    return false;
}

void PhysicsWorld::PushIfMoved(RigidBody2D& rb) {
    // Moved by a script since the last step (waiting far away, or simply not stepped yet): a
    // shape built against the old pose would sit off its object by the move.
    if (rb.stale_ || rb.transform->Version() != rb.syncedVersion_) PushBody(rb);
}

void PhysicsWorld::PushBody(RigidBody2D& rb) {
    rb.syncedVersion_ = rb.transform->Version();
    rb.stale_ = false;
    const Frame2D frame = WorldFrame(*rb.transform);
    const bool knownAxis = rb.axisValid_ && frame.y == rb.pushedAxisY_;
    Pose pose;
    if (!PoseOf(frame, pose, knownAxis ? &rb.pushedAxisY_ : nullptr, rb.pushedAngle_)) {
        if (!rb.poseWarned_) {
            LogWarning("physics: \"%s\": the transform is not finite; the body stays where it was",
                       PathOf(rb));
            rb.poseWarned_ = true;
        }
        return;
    }
    rb.poseWarned_ = false;
    if (!knownAxis) pose.angle = NearestTurn(pose.angle, rb.pushedAngle_);
    if (SamePose(pose, ToB2(rb.pushedPosition_), rb.pushedAngle_)) return;
    rb.body_->SetTransform(pose.position, pose.angle);
    rb.pushedPosition_ = ToGlm(pose.position);
    rb.pushedAngle_ = pose.angle;
    rb.pushedAxisY_ = frame.y;
    rb.pushedAxisX_ = frame.x;
    rb.axisValid_ = true;
    // A kinematic piece moved by its script must take part in the next step, or a body resting
    // on it would sleep on in mid-air.
    if (rb.bodyType_ == RigidBodyType2D::Kinematic) rb.body_->SetAwake(true);
}

void PhysicsWorld::PushOwnBody(Collider2D& collider, const Frame2D& world) {
    b2Body* body = collider.body_;
    const bool knownAxis = collider.frameValid_ && world.y == collider.builtAxisY_;
    Pose pose;
    if (!PoseOf(world, pose, knownAxis ? &collider.builtAxisY_ : nullptr, body->GetAngle())) {
        return;  // BuildFixtures reports it
    }
    if (!knownAxis) pose.angle = NearestTurn(pose.angle, body->GetAngle());
    if (SamePose(pose, body->GetPosition(), body->GetAngle())) return;
    body->SetTransform(pose.position, pose.angle);
    // Static bodies wake nothing by moving; wake what rests on this one.
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
        if (edge->contact->IsTouching()) edge->other->SetAwake(true);
    }
}

void PhysicsWorld::WriteBack() {
    for (RigidBody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (rb->bodyType_ == RigidBodyType2D::Static || !body->IsEnabled() || !body->IsAwake()) {
            continue;
        }
        const b2Vec2 p = body->GetPosition();
        const float angle = body->GetAngle();
        if (p.x == rb->pushedPosition_.x && p.y == rb->pushedPosition_.y &&
            angle == rb->pushedAngle_) {
            continue;
        }
        Transform& t = *rb->transform;
        Transform* parent = t.Parent();
        glm::vec3 world = t.Position();
        world.x = p.x;
        world.y = p.y;
        const glm::vec3 local = parent ? parent->InverseTransformPoint(world) : world;
        glm::quat rotation = t.LocalRotation();
        const float delta = angle - rb->pushedAngle_;
        if (delta != 0.0f) {
            // Turning in the parent's space turns the world picture the other way round when
            // the parent is mirrored.
            const float sign = parent && WorldFrame(*parent).Determinant() < 0.0f ? -1.0f : 1.0f;
            rotation = glm::normalize(glm::angleAxis(sign * delta, glm::vec3(0, 0, 1)) * rotation);
        }
        t.SetLocalPositionAndRotation(local, rotation);
        rb->pushedPosition_ = ToGlm(p);
        if (delta != 0.0f) rb->axisValid_ = false;
        rb->pushedAngle_ = angle;
        rb->syncedVersion_ = t.Version();
    }
}

// ---- 4. Contacts --------------------------------------------------------------------------------

namespace {

// The world manifold of two shapes (Box2D's own collide functions, as its contacts use them).
// Normal from the first shape towards the second. Returns the point count.
int Collide(const b2Fixture& fixtureA, int childA, const b2Transform& xfA,
            const b2Fixture& fixtureB, int childB, const b2Transform& xfB, b2WorldManifold& world) {
    const b2Shape* a = fixtureA.GetShape();
    const b2Shape* b = fixtureB.GetShape();
    b2EdgeShape edgeA, edgeB;
    if (a->GetType() == b2Shape::e_chain) {
        static_cast<const b2ChainShape*>(a)->GetChildEdge(&edgeA, childA);
        a = &edgeA;
    }
    if (b->GetType() == b2Shape::e_chain) {
        static_cast<const b2ChainShape*>(b)->GetChildEdge(&edgeB, childB);
        b = &edgeB;
    }
    // Box2D collides circle after polygon after edge; swap into that order.
    auto rank = [](const b2Shape* s) {
        return s->GetType() == b2Shape::e_edge ? 0 : s->GetType() == b2Shape::e_polygon ? 1 : 2;
    };
    const bool flip = rank(a) > rank(b);
    const b2Shape* first = flip ? b : a;
    const b2Shape* second = flip ? a : b;
    const b2Transform& xf1 = flip ? xfB : xfA;
    const b2Transform& xf2 = flip ? xfA : xfB;
    b2Manifold manifold;
    manifold.pointCount = 0;
    const auto t1 = first->GetType(), t2 = second->GetType();
    if (t1 == b2Shape::e_circle) {
        b2CollideCircles(&manifold, static_cast<const b2CircleShape*>(first), xf1,
                         static_cast<const b2CircleShape*>(second), xf2);
    } else if (t1 == b2Shape::e_polygon && t2 == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(first), xf1,
                                  static_cast<const b2CircleShape*>(second), xf2);
    } else if (t1 == b2Shape::e_polygon) {
        b2CollidePolygons(&manifold, static_cast<const b2PolygonShape*>(first), xf1,
                          static_cast<const b2PolygonShape*>(second), xf2);
    } else if (t2 == b2Shape::e_circle) {
        b2CollideEdgeAndCircle(&manifold, static_cast<const b2EdgeShape*>(first), xf1,
                               static_cast<const b2CircleShape*>(second), xf2);
    } else if (t2 == b2Shape::e_polygon) {
        b2CollideEdgeAndPolygon(&manifold, static_cast<const b2EdgeShape*>(first), xf1,
                                static_cast<const b2PolygonShape*>(second), xf2);
    }  // edges do not collide with edges
    if (manifold.pointCount == 0) return 0;
    world.Initialize(&manifold, xf1, first->m_radius, xf2, second->m_radius);
    if (flip) world.normal = -world.normal;
    return manifold.pointCount;
}

void StorePoints(ContactPairs::Pair& pair, const b2WorldManifold& world, int count, bool swapped,
                 const b2Body& bodyA, const b2Body& bodyB) {
    pair.pointCount = std::min(count, 2);
    for (int i = 0; i < pair.pointCount; ++i) {
        pair.points[i] = ToGlm(world.points[i]);
        pair.separations[i] = world.separations[i];
    }
    const b2Vec2 at = world.points[0];
    glm::vec2 va = ToGlm(bodyA.GetLinearVelocityFromWorldPoint(at));
    glm::vec2 vb = ToGlm(bodyB.GetLinearVelocityFromWorldPoint(at));
    glm::vec2 normal = ToGlm(world.normal);
    if (swapped) {
        std::swap(va, vb);
        normal = -normal;
    }
    pair.normal = normal;
    pair.velocityA = va;
    pair.velocityB = vb;
}

}  // namespace

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb) return;
    bool swapped = false;
    ContactPairs::Pair& pair =
        pairs_.FindOrAdd(ContactPairs::MakeKey(ca->Id(), cb->Id(), &swapped));
    if (pair.touching == 0 && !pair.kinematicTouch) {
        pair.aFirst = (swapped ? cb : ca)->serial_ <= (swapped ? ca : cb)->serial_;
        pair.trigger = fa->IsSensor() || fb->IsSensor();
        pair.pointCount = 0;
        if (!pair.trigger) {
            b2WorldManifold world;
            contact->GetWorldManifold(&world);
            StorePoints(pair, world, contact->GetManifold()->pointCount, swapped, *fa->GetBody(),
                        *fb->GetBody());
        }
    }
    ++pair.touching;
    pairs_.Queue(pair);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    ContactPairs::Pair* pair = pairs_.Find(ContactPairs::MakeKey(ca->Id(), cb->Id(), nullptr));
    if (!pair) return;
    if (pair->touching > 0) --pair->touching;
    pairs_.Queue(*pair);
}

namespace {

bool IsEdge(const b2Shape& shape) {
    return shape.GetType() == b2Shape::e_edge || shape.GetType() == b2Shape::e_chain;
}

// One kinematic fixture against the broad phase: Box2D makes no contacts between a kinematic
// body and static or kinematic ones, so overlaps with those are found here.
struct KinematicQuery {
    ContactPairs* pairs;
    std::vector<ContactPairs::Key>* touching;
    const b2BroadPhase* broadPhase;
    b2Fixture* fixture;
    int child;
    b2AABB box;
    std::uint32_t stamp;

    bool QueryCallback(int32 proxyId) {
        const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        b2Fixture* other = proxy->fixture;
        const b2Body* body = fixture->GetBody();
        const b2Body* otherBody = other->GetBody();
        // Same body, or a dynamic one whose contacts Box2D reports itself.
        if (otherBody == body || otherBody->GetType() == b2_dynamicBody) return true;
        // Box2D never lets edges touch edges; neither does this.
        if (IsEdge(*fixture->GetShape()) && IsEdge(*other->GetShape())) return true;
        if (!b2TestOverlap(box, proxy->aabb)) return true;
        if (!b2TestOverlap(fixture->GetShape(), child, other->GetShape(), proxy->childIndex,
                           body->GetTransform(), otherBody->GetTransform())) {
            return true;
        }
        Collider2D* mine = PhysicsWorld::ColliderOf(fixture);
        Collider2D* theirs = PhysicsWorld::ColliderOf(other);
        if (!mine || !theirs || mine == theirs) return true;
        bool swapped = false;
        ContactPairs::Pair& pair =
            pairs->FindOrAdd(ContactPairs::MakeKey(mine->Id(), theirs->Id(), &swapped));
        if (pair.kinematicStamp == stamp) return true;  // already seen through another piece
        pair.kinematicStamp = stamp;
        if (pair.kinematicTouch) return true;
        pair.kinematicTouch = true;
        touching->push_back(pair.key);
        if (pair.touching == 0) {
            pair.aFirst = swapped ? PhysicsWorld::JoinedFirst(*theirs, *mine)
                                  : PhysicsWorld::JoinedFirst(*mine, *theirs);
            pair.trigger = fixture->IsSensor() || other->IsSensor();
            pair.pointCount = 0;
            b2WorldManifold manifold;
            const int count = pair.trigger
                                  ? 0
                                  : Collide(*fixture, child, body->GetTransform(), *other,
                                            proxy->childIndex, otherBody->GetTransform(), manifold);
            if (count > 0) StorePoints(pair, manifold, count, swapped, *body, *otherBody);
        }
        pairs->Queue(pair);
        return true;
    }
};

}  // namespace

void PhysicsWorld::UpdateKinematicContacts() {
    if (fullKinematic_.empty() && kinematicKeys_.empty()) return;
    ++kinematicStamp_;
    if (kinematicStamp_ == 0) ++kinematicStamp_;  // 0 means "never seen"
    KinematicQuery query{
        &pairs_,  &kinematicKeys_, &world_.GetContactManager().m_broadPhase, nullptr, 0,
        b2AABB{}, kinematicStamp_};
    for (RigidBody2D* rb : fullKinematic_) {
        b2Body* body = rb->body_;
        if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            const int children = fixture->GetShape()->GetChildCount();
            for (int child = 0; child < children; ++child) {
                query.fixture = fixture;
                query.child = child;
                query.box = fixture->GetAABB(child);
                query.broadPhase->Query(&query, query.box);
            }
        }
    }
    // Pairs the query no longer sees have separated.
    for (std::size_t i = kinematicKeys_.size(); i-- > 0;) {
        ContactPairs::Pair* pair = pairs_.Find(kinematicKeys_[i]);
        if (pair && pair->kinematicStamp == kinematicStamp_) continue;
        if (pair) {
            pair->kinematicTouch = false;
            pairs_.Queue(*pair);
        }
        kinematicKeys_[i] = kinematicKeys_.back();
        kinematicKeys_.pop_back();
    }
}

void PhysicsWorld::DispatchContacts() {
    if (dispatching_) return;
    dispatching_ = true;
    std::vector<ContactPairs::Key>& keys = pairs_.TakeChanged();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ContactPairs::Pair* pair = pairs_.Find(keys[i]);
        if (!pair) continue;
        pair->queued = false;
        const bool touching = pair->touching > 0 || pair->kinematicTouch;
        if (touching) {
            if (pair->reported && pair->reportedTrigger == pair->trigger) continue;
            const bool wasTrigger = pair->reported && pair->reportedTrigger;
            pair->reported = true;
            pair->reportedTrigger = pair->trigger;
            const ContactPairs::Pair copy = *pair;  // handlers may change the table
            if (wasTrigger) Deliver(copy, false, true);
            Deliver(copy, true, copy.trigger);
        } else {
            const ContactPairs::Pair copy = *pair;
            pairs_.Remove(copy.key);
            if (copy.reported && copy.reportedTrigger) Deliver(copy, false, true);
        }
    }
    keys.clear();
    dispatching_ = false;
}

void PhysicsWorld::Deliver(const ContactPairs::Pair& pair, bool enter, bool trigger) {
    const ObjectId first = pair.aFirst ? pair.key.a : pair.key.b;
    const ObjectId second = pair.aFirst ? pair.key.b : pair.key.a;
    if (trigger) {
        if (enter) ++enters;
        SendTrigger(first, second, enter);
        SendTrigger(second, first, enter);
        return;
    }
    if (!enter) return;  // solid contacts report their start only
    ++enters;
    Collision2D collision;
    collision.contactCount = pair.pointCount;
    for (int i = 0; i < pair.pointCount; ++i) {
        collision.contacts[i].point = pair.points[i];
        collision.contacts[i].separation = pair.separations[i];
    }
    // The receiver a is pushed along -normal, b along +normal.
    for (int side = 0; side < 2; ++side) {
        const bool toA = (side == 0) == pair.aFirst;
        for (int i = 0; i < pair.pointCount; ++i)
            collision.contacts[i].normal = toA ? -pair.normal : pair.normal;
        collision.relativeVelocity =
            toA ? pair.velocityA - pair.velocityB : pair.velocityB - pair.velocityA;
        if (toA) {
            SendCollision(pair.key.a, pair.key.b, collision);
        } else {
            SendCollision(pair.key.b, pair.key.a, collision);
        }
    }
}

namespace {

// Calls `call` on every active, enabled behaviour of the receiver collider's object, and of
// its body's object when that is another (a parent), while both colliders live; handlers may
// deactivate or destroy either object as they go.
template <class Call>
void ForEachReceiver(ObjectId receiverId, ObjectId otherId, Call&& call) {
    auto* receiver = static_cast<Collider2D*>(Object::Resolve(receiverId));
    if (!receiver || !receiver->gameObject) return;
    ObjectId objects[2] = {receiver->gameObject->Id(), {}};
    if (RigidBody2D* body = receiver->AttachedRigidbody();
        body && body->gameObject != receiver->gameObject) {
        objects[1] = body->gameObject->Id();
    }
    for (const ObjectId objectId : objects) {
        for (std::size_t i = 0;; ++i) {
            auto* object = static_cast<GameObject*>(Object::Resolve(objectId));
            auto* self = static_cast<Collider2D*>(Object::Resolve(receiverId));
            auto* other = static_cast<Collider2D*>(Object::Resolve(otherId));
            if (!self || !other) return;
            if (!object || !object->ActiveInHierarchy()) break;
            if (i >= object->Components().size()) break;
            auto* behaviour = dynamic_cast<Behaviour*>(object->Components()[i].get());
            if (!behaviour || !behaviour->IsActiveAndEnabled()) continue;
            call(*behaviour, *self, *other);
        }
    }
}

}  // namespace

void PhysicsWorld::SendTrigger(ObjectId receiver, ObjectId other, bool enter) {
    ForEachReceiver(receiver, other, [enter](Behaviour& behaviour, Collider2D&, Collider2D& with) {
        if (enter) {
            behaviour.OnTriggerEnter2D(with);
        } else {
            behaviour.OnTriggerExit2D(with);
        }
    });
}

void PhysicsWorld::SendCollision(ObjectId receiver, ObjectId other, const Collision2D& base) {
    ForEachReceiver(receiver, other,
                    [&base](Behaviour& behaviour, Collider2D& self, Collider2D& with) {
                        Collision2D collision = base;
                        collision.collider = &with;
                        collision.ownCollider = &self;
                        collision.rigidbody = with.AttachedRigidbody();
                        collision.gameObject = with.gameObject;
                        collision.transform = with.transform;
                        behaviour.OnCollisionEnter2D(collision);
                    });
}

}  // namespace engine
