/*
 * Keeps an object's local position, rotation and scale as the real data and derives its world
 * matrix and rotation from them on demand. Local setters end in Changed, which marks this
 * transform and its descendants dirty; world getters go through UpdateWorld, which brings the
 * parent chain up to date first and then clears the flag. World setters convert their input
 * through the parent and hand the result to a local setter. Parenting and sibling order live in
 * GameObject, and the hierarchy methods here reach them through gameObject.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Misuse.h"
#include "engine/core/Scene.h"

namespace engine {

// The rightmost factor acts first, so this product is what gives the order z, x, y.
// EulerFromQuaternion takes apart exactly this product; change both together.
glm::quat QuaternionFromEuler(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerFromQuaternion(glm::quat q) {
    // Inverse of Ry * Rx * Rz; angles in [0, 360).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; for R = Ry Rx Rz: m[2][1] = -sin(x).
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    // asin gives only -90 to 90 degrees, so other pitches come back as an equal rotation in
    // different angles: (100, 0, 0) reads back as (80, 180, 180).
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        // With x at 90 degrees, y and z turn about the same line and only their difference counts:
        // (90, 30, 10) reads back as (90, 20, 0).
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float d = glm::degrees(radians);
        d = std::fmod(d, 360.0f);
        // fmod keeps the sign, so -90 becomes 270 here. A tiny negative angle lands just under
        // 360, and the next line snaps it to 0.
        if (d < 0.0f) d += 360.0f;
        if (d >= 360.0f - 1e-4f) d = 0.0f;
        return d;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

void Transform::Changed() {
    // Counted before the early return, so a second change with no world read in between still
    // raises the version.
    ++version_;
    // A dirty transform has dirty descendants already: reading a child's world values cleans
    // its parents first, so the walk below can stop here.
    if (worldDirty_) return;
    worldDirty_ = true;
    // Without an owner there are no children to reach; the dirty flag alone is enough.
    if (!gameObject) return;
    for (std::size_t i = 0; i < gameObject->ChildCount(); ++i) {
        gameObject->Child(i)->transform->Changed();
    }
}

void Transform::SetLocalPosition(glm::vec3 position) {
    localPosition_ = position;
    Changed();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    // Rotations are often built by repeated multiplication, which drifts off unit length.
    // mat3_cast expects a unit quaternion and would otherwise bring extra scale into the matrix.
    localRotation_ = glm::normalize(rotation);
    Changed();
}

void Transform::SetLocalScale(glm::vec3 scale) {
    localScale_ = scale;
    Changed();
}

void Transform::SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    Changed();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return EulerFromQuaternion(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(QuaternionFromEuler(degrees));
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // Translation x rotation x scale, built directly rather than as three full products.
    const glm::mat3 rotation = glm::mat3_cast(localRotation_);
    glm::mat4 local(1.0f);
    local[0] = glm::vec4(rotation[0] * localScale_.x, 0.0f);
    local[1] = glm::vec4(rotation[1] * localScale_.y, 0.0f);
    local[2] = glm::vec4(rotation[2] * localScale_.z, 0.0f);
    local[3] = glm::vec4(localPosition_, 1.0f);
    // Asking the parent for its matrix updates it first, and so on up to the root. Changed relies
    // on this: a clean transform never sits under a dirty parent.
    const Transform* parent = Parent();
    if (parent) {
        // Both matrices are affine: multiply the 3x3 parts and move the translation.
        const glm::mat4& p = parent->LocalToWorldMatrix();
        const glm::mat3 linear(p);
        world_[0] = glm::vec4(linear * glm::vec3(local[0]), 0.0f);
        world_[1] = glm::vec4(linear * glm::vec3(local[1]), 0.0f);
        world_[2] = glm::vec4(linear * glm::vec3(local[2]), 0.0f);
        world_[3] = glm::vec4(linear * localPosition_ + glm::vec3(p[3]), 1.0f);
        // Composed from quaternions rather than read from the matrix, whose columns carry scale
        // and can be skewed by an unevenly scaled parent.
        worldRotation_ = parent->Rotation() * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

// Inverted afresh on each call, so keep the result when converting many points. The scale must be
// non-zero on every axis up the chain.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(glm::vec3 position) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return EulerFromQuaternion(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(QuaternionFromEuler(degrees));
}

// Multiplies axis by axis and ignores rotation, so it is not the exact stretch under a turned,
// uneven parent. With parent scale (2, 1, 1) and a child turned 90 degrees about z, x gives 2,
// though the child's x axis is stretched by 1.
glm::vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 localDirection) const {
    return Rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

glm::vec3 Transform::TransformVector(glm::vec3 localVector) const {
    // The w of 0 leaves the translation out.
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localVector, 0.0f));
}

// The delta is in world units in both modes; Self only turns it to the object's axes. Under a
// parent scaled by 2, a delta of length 1 changes the local position by 0.5.
void Transform::Translate(glm::vec3 delta, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(Position() + delta);
    } else {
        SetPosition(Position() + TransformDirection(delta));
    }
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat delta = QuaternionFromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left to turn about the world's.
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

Transform* Transform::Parent() const {
    GameObject* parent = gameObject ? gameObject->Parent() : nullptr;
    return parent ? parent->transform : nullptr;
}

// Splits an affine matrix into the three local values. It writes the fields directly, so the
// caller must call Changed afterwards.
void Transform::SetLocalFromMatrix(const glm::mat4& local) {
    glm::vec3 x(local[0]), y(local[1]), z(local[2]);
    glm::vec3 scale(glm::length(x), glm::length(y), glm::length(z));
    // A mirrored matrix keeps its mirror on x, the axis patterns are flipped on.
    if (glm::determinant(glm::mat3(local)) < 0.0f) scale.x = -scale.x;
    localPosition_ = glm::vec3(local[3]);
    localScale_ = scale;
    // A zero axis has no direction to recover, so the previous rotation stays. Dividing by the
    // signed scale takes the mirror out of x, leaving a proper rotation for quat_cast.
    if (scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f) {
        const glm::mat3 rotation(x / scale.x, y / scale.y, z / scale.z);
        localRotation_ = glm::normalize(glm::quat_cast(rotation));
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (!gameObject) return;
    if (parent == Parent()) return;
    // Checked before anything is touched, so a refused call leaves the hierarchy as it was.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        ReportMisuse(
            "SetParent: \"%s\" under \"%s\" would make a parenting loop; it stays where "
            "it is",
            gameObject->Path().c_str(), parent->gameObject->Path().c_str());
        return;
    }
    // Taken as a copy before Reparent, since afterwards the parent chain is a different one.
    const glm::mat4 world = LocalToWorldMatrix();
    GameObject* newParent = parent ? parent->gameObject : nullptr;
    Scene* scene = newParent ? newParent->GetScene() : gameObject->GetScene();
    // The object is not yet in the target list, as an unchanged parent returned above, so this
    // count is the index just past the last entry.
    const std::size_t end = newParent ? newParent->ChildCount() : scene->RootCount();
    gameObject->Reparent(newParent, scene, end);
    if (worldPositionStays) {
        // Solves parent * local = world. A skew that arises from a turned, unevenly scaled parent
        // cannot be held in position, rotation and scale, so the match is then approximate.
        SetLocalFromMatrix(parent ? parent->WorldToLocalMatrix() * world : world);
    }
    Changed();
}

std::size_t Transform::ChildCount() const {
    return gameObject->ChildCount();
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < gameObject->ChildCount() ? gameObject->Child(index)->transform : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = gameObject->FindChild(path);
    return found ? found->transform : nullptr;
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = gameObject->Siblings();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == gameObject) return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = gameObject->Siblings();
    const int current = GetSiblingIndex();
    // Leaving here also keeps an empty list from reaching clamp with an upper bound of -1.
    if (current < 0) return;
    const int last = static_cast<int>(siblings.size()) - 1;
    const int target = std::clamp(index, 0, last);
    if (target == current) return;
    // Ownership is moved out first, so erase removes an empty slot and not the object. The target
    // is the final index: moving A to 2 in A, B, C gives B, C after the erase, then B, C, A.
    auto owned = std::move(siblings[current]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(gameObject->Siblings().size()) - 1);
}

void Transform::Fields(FieldVisitor& fields) {
    // Rotation is exposed as Euler angles through this local copy, so it has to be converted back
    // after reading. When writing, nothing changes and the caches stay valid.
    glm::vec3 euler = LocalEulerAngles();
    fields.Optional("position", localPosition_);
    fields.Optional("rotation", euler);
    fields.Optional("scale", localScale_);
    if (fields.IsReading()) {
        localRotation_ = QuaternionFromEuler(euler);
        Changed();
    }
}

}  // namespace engine
