#pragma once
// Transform: position, rotation (a quaternion) and scale of an object relative to its parent,
// and the hierarchy's order. Euler angles are in degrees, applied z, then x, then y. World
// values are computed from the parent chain and cached until something in the chain moves.

#include <cstdint>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform() = default;

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position);
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    void SetLocalPositionAndRotation(glm::vec3 position, glm::quat rotation);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    // The scale relative to the world, as the product of the local scales up the chain.
    glm::vec3 LossyScale() const;

    // Unit axes of the world rotation (scale does not tilt them).
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

    const glm::mat4& LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    // Directions: rotation only. Vectors: rotation and scale.
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    glm::vec3 TransformVector(glm::vec3 localVector) const;

    void Translate(glm::vec3 delta, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);

    // Hierarchy. SetParent keeps the world position, rotation and scale by default; with
    // worldPositionStays false the local values are kept instead. Null parent: scene root.
    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform* GetChild(std::size_t index) const;
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Grows whenever this transform's world values may have changed (physics sync uses it).
    std::uint32_t Version() const { return version_; }

    void Fields(FieldVisitor& fields) override;

private:
    void Changed();
    void UpdateWorld() const;
    void SetLocalFromMatrix(const glm::mat4& local);

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldDirty_ = true;
    std::uint32_t version_ = 0;
};

// Euler angles (degrees; z, then x, then y) to and from quaternions.
glm::quat QuaternionFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuaternion(glm::quat rotation);

}  // namespace engine
