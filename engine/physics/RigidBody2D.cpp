/*
 * Holds a body's settings and motion and passes them on to a Box2D body for as long as body_ is
 * set. Without a body, velocity_, angularVelocity_ and asleep_ carry the motion; with one, reads
 * and writes of motion go to Box2D. Settings differ: their setters store the value in the field
 * either way, then push it to the body or report through BodyChanged. OnEnable registers with the
 * current Physics2D, and both OnDisable and the destructor withdraw through world_. Reading data
 * through Fields replaces bad values first and ends in ApplySettings.
 */
#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D_internal.h"

namespace engine {
namespace {

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A value outside the enum becomes dynamic, the same fallback that Fields uses.
b2BodyType ToBox2D(RigidBodyType2D type) {
    switch (type) {
        case RigidBodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidBodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

bool ValidType(RigidBodyType2D type) {
    return type == RigidBodyType2D::Dynamic || type == RigidBodyType2D::Kinematic ||
           type == RigidBodyType2D::Static;
}

// The pointer refers to one buffer per thread and holds only until the next call on that thread,
// so use it at once and never call this twice in one log statement.
const char* PathOf(const Component& component) {
    static thread_local std::string path;
    path = component.gameObject ? component.gameObject->Path() : std::string("?");
    return path.c_str();
}

}  // namespace

RigidBody2D::~RigidBody2D() {
    if (world_) world_->RemoveBody(*this);
}

void RigidBody2D::OnEnable() {
    if (Physics2D* physics = Physics2D::Current()) physics->Internals().AddBody(*this);
}

void RigidBody2D::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

void RigidBody2D::SetBodyType(RigidBodyType2D type) {
    if (!ValidType(type)) {
        LogError("physics: \"%s\": body type %d is not dynamic (0), kinematic (1) or static (2)",
                 PathOf(*this), static_cast<int>(type));
        return;
    }
    // Setting the same type again stops here, so the world gets no BodyChanged for it.
    if (type == bodyType_) return;
    bodyType_ = type;
    // Drops the stored linear velocity, so a later switch back to dynamic does not revive the old
    // speed.
    if (type == RigidBodyType2D::Static) velocity_ = {0.0f, 0.0f};
    if (!body_) return;
    body_->SetType(ToBox2D(type));
    // world_ is used unchecked: a non-null body_ is taken to mean that world_ is set too.
    world_->BodyChanged(*this);
}

void RigidBody2D::SetMass(float mass) {
    // NaN fails the first test because every comparison with it is false; isfinite is there to
    // catch positive infinity. A rejected value leaves the old mass in place.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        LogError("physics: \"%s\": mass %g must be a positive number; it stays %g", PathOf(*this),
                 mass, mass_);
        return;
    }
    mass_ = mass;
    // The mass is not set on the body here; the world is told of the change instead.
    if (world_) world_->BodyChanged(*this);
}

void RigidBody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) {
        LogError("physics: \"%s\": gravity scale must be finite; it stays %g", PathOf(*this),
                 gravityScale_);
        return;
    }
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void RigidBody2D::SetLinearDrag(float drag) {
    // Zero is accepted and means no damping, unlike mass, which must be above zero.
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        LogError("physics: \"%s\": linear drag %g must be zero or more; it stays %g", PathOf(*this),
                 drag, linearDrag_);
        return;
    }
    linearDrag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void RigidBody2D::SetAngularDrag(float drag) {
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        LogError("physics: \"%s\": angular drag %g must be zero or more; it stays %g",
                 PathOf(*this), drag, angularDrag_);
        return;
    }
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void RigidBody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);
    world_->BodyChanged(*this);
}

void RigidBody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    // Disabling keeps the Box2D body but takes it out of collision and simulation, so it can be
    // enabled again without being added anew.
    if (body_) body_->SetEnabled(simulated);
}

void RigidBody2D::SetUseFullKinematicContacts(bool use) {
    useFullKinematicContacts_ = use;
    if (world_) world_->BodyChanged(*this);
}

glm::vec2 RigidBody2D::Velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void RigidBody2D::SetVelocity(glm::vec2 velocity) {
    if (!Finite(velocity)) {
        LogError("physics: \"%s\": a velocity must be finite", PathOf(*this));
        return;
    }
    if (bodyType_ == RigidBodyType2D::Static) return;
    if (body_) {
        body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
    } else {
        velocity_ = velocity;
        // Only a non-zero velocity wakes the body, which matches what Box2D's SetLinearVelocity
        // does on a live body.
        if (velocity != glm::vec2(0.0f)) asleep_ = false;
    }
}

// Callers work in degrees while both the field and Box2D hold radians: setting 180 stores about
// 3.14159 and reads back as about 180.
float RigidBody2D::AngularVelocity() const {
    return glm::degrees(body_ ? body_->GetAngularVelocity() : angularVelocity_);
}

void RigidBody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        LogError("physics: \"%s\": an angular velocity must be finite", PathOf(*this));
        return;
    }
    if (bodyType_ == RigidBodyType2D::Static) return;
    const float radians = glm::radians(degreesPerSecond);
    if (body_) {
        body_->SetAngularVelocity(radians);
    } else {
        angularVelocity_ = radians;
    }
}

void RigidBody2D::AddImpulse(glm::vec2 impulse) {
    if (!Finite(impulse)) {
        LogError("physics: \"%s\": an impulse must be finite", PathOf(*this));
        return;
    }
    // Impulses move only dynamic bodies; for the other types the call does nothing and logs
    // nothing.
    if (bodyType_ != RigidBodyType2D::Dynamic) return;
    if (body_) {
        body_->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
    } else {
        // Same result as Box2D: an impulse of (6, 0) on mass 2 adds (3, 0) to the velocity. The
        // division relies on mass_ staying above zero, which SetMass and Fields enforce.
        velocity_ += impulse / mass_;
        asleep_ = false;
    }
}

glm::vec2 RigidBody2D::Position() const {
    if (body_ && stale_) return stalePosition_;  // where it is pushed once something comes near
    if (body_) {
        const b2Vec2 p = body_->GetPosition();
        return {p.x, p.y};
    }
    // Without a body the transform gives the position, with z dropped; with neither, the origin is
    // returned.
    const glm::vec3 p = transform ? transform->Position() : glm::vec3(0.0f);
    return {p.x, p.y};
}

void RigidBody2D::Sleep() {
    if (body_) {
        body_->SetAwake(false);
    } else {
        asleep_ = true;
        // Box2D also zeroes both velocities when a body is put to sleep, so a body-less component
        // behaves alike and does not start moving again on WakeUp.
        velocity_ = {0.0f, 0.0f};
        angularVelocity_ = 0.0f;
    }
}

void RigidBody2D::WakeUp() {
    if (body_) {
        body_->SetAwake(true);
    } else {
        asleep_ = false;
    }
}

bool RigidBody2D::IsSleeping() const {
    // A kinematic piece moved by its script is awake, pushed or not yet.
    if (body_ && stale_ && bodyType_ == RigidBodyType2D::Kinematic) return false;
    return body_ ? !body_->IsAwake() : asleep_;
}

void RigidBody2D::Fields(FieldVisitor& fields) {
    fields.Optional("bodyType", bodyType_);
    fields.Optional("mass", mass_);
    fields.Optional("gravityScale", gravityScale_);
    fields.Optional("linearDrag", linearDrag_);
    fields.Optional("angularDrag", angularDrag_);
    fields.Optional("freezeRotation", freezeRotation_);
    fields.Optional("simulated", simulated_);
    fields.Optional("useFullKinematicContacts", useFullKinematicContacts_);
    // The same calls serve reading and writing; the checks below matter only after reading, when
    // the fields may have been overwritten.
    if (!fields.IsReading()) return;
    // Data that makes no sense falls back to the defaults, with the reason.
    const char* path = PathOf(*this);
    if (!ValidType(bodyType_)) {
        LogError("physics: \"%s\": field bodyType: %d is not 0, 1 or 2; dynamic is used", path,
                 static_cast<int>(bodyType_));
        bodyType_ = RigidBodyType2D::Dynamic;
    }
    // Same test as in SetMass, but the previous value is already gone here, so a default takes its
    // place.
    if (!(mass_ > 0.0f) || !std::isfinite(mass_)) {
        LogError("physics: \"%s\": field mass: %g is not positive; 1 is used", path, mass_);
        mass_ = 1.0f;
    }
    if (!std::isfinite(gravityScale_)) {
        LogError("physics: \"%s\": field gravityScale is not finite; 1 is used", path);
        gravityScale_ = 1.0f;
    }
    if (!(linearDrag_ >= 0.0f) || !std::isfinite(linearDrag_)) {
        LogError("physics: \"%s\": field linearDrag: %g is negative; 0 is used", path, linearDrag_);
        linearDrag_ = 0.0f;
    }
    if (!(angularDrag_ >= 0.0f) || !std::isfinite(angularDrag_)) {
        LogError("physics: \"%s\": field angularDrag: %g is negative; 0.05 is used", path,
                 angularDrag_);
        angularDrag_ = 0.05f;
    }
    ApplySettings();
}

// Pushes the settings to a live body in one go. The mass and the kinematic contact flag have no
// call of their own here, so BodyChanged is what reports them; it comes last so that the world
// sees the other settings in place.
void RigidBody2D::ApplySettings() {
    if (!body_) return;
    body_->SetType(ToBox2D(bodyType_));
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(freezeRotation_);
    body_->SetEnabled(simulated_);
    world_->BodyChanged(*this);
}

}  // namespace engine
