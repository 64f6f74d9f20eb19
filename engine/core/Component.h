#pragma once
// Component: a piece of behaviour or data attached to one GameObject. Behaviour: a component
// with an enabled flag, lifecycle callbacks and routines.
//
// Lifecycle (driven by Runtime; see Runtime.h for the frame order):
//   Awake      once, when the object is created active, or when it is first activated
//   OnEnable   every time the behaviour becomes enabled and its object active in hierarchy
//   Start      once, before the first Update, while enabled and active
//   OnDisable  every time it stops being enabled-and-active, and before OnDestroy
//   OnDestroy  once, when destroyed (only if Awake ran)
// Deactivating the object stops the behaviour's routines; disabling the behaviour does not.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class FieldVisitor;
class Collider2D;
struct Collision2D;
class RoutineScheduler;
class Runtime;

class Component : public Object {
public:
    ~Component() override;

    // Set by the engine before any callback runs; never null afterwards.
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;

    // Names every serialized field once; loading, saving and cloning go through it.
    virtual void Fields(FieldVisitor& fields);

    template <class T>
    T* GetComponent() const;
    bool CompareTag(std::string_view tag) const;

    // The component registry's slot for this type (0 = unregistered); set when attached.
    std::uint16_t TypeIndex() const { return typeIndex_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;
    std::uint16_t typeIndex_ = 0;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Starts a routine owned by this behaviour; it runs at once up to its first wait.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The enabled flag changed while the object is inactive (so neither OnEnable nor OnDisable
    // runs): for a component whose look follows the flag before it is shown again.
    virtual void OnEnabledWhileInactive() {}

    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    // Physics contacts, delivered after the physics step (both objects alive).
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    // A particle system on the same object stopped.
    virtual void OnParticleSystemStopped() {}

    // Which per-frame callbacks a type overrides, as bits of a mask, so the loop calls only
    // those.
    static constexpr std::uint8_t UPDATE = 1, FIXED_UPDATE = 2, LATE_UPDATE = 4;

protected:
    Behaviour() = default;

private:
    friend class GameObject;
    friend class Runtime;
    friend class RoutineScheduler;

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledAndActive_ = false;  // OnEnable ran and OnDisable has not
    bool pendingStart_ = false;
    std::uint8_t callbacks_ = 0;
    std::uint32_t firstRoutine_ = 0;
    // Positions in the runtime's per-frame lists, or -1.
    std::int32_t listSlot_[3] = {-1, -1, -1};
};

// The component registry's slot for T, 0 until T is registered (see ComponentRegistry).
template <class T>
inline std::uint16_t registeredTypeIndex = 0;

// The per-frame callbacks T overrides: a member pointer to an inherited Behaviour::Update has
// Behaviour's class type, an override has T's (or an intermediate base's).
template <class T>
constexpr std::uint8_t OverriddenCallbacks() {
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        std::uint8_t mask = 0;
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= Behaviour::UPDATE;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            mask |= Behaviour::FIXED_UPDATE;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            mask |= Behaviour::LATE_UPDATE;
        return mask;
    } else {
        return 0;
    }
}

}  // namespace engine
