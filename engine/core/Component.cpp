/*
 * Forwards a behaviour's enabling, disabling and routine requests to the current Runtime; stopping
 * routines and destruction do nothing there once no runtime exists, while starting one needs an
 * active object.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Misuse.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

void Component::Fields(FieldVisitor&) {}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject->CompareTag(tag);
}

Behaviour::~Behaviour() {
    if (Runtime::HasCurrent()) Runtime::Current().ForgetBehaviour(*this);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before any callback runs, so a callback that reads the flag sees the new value and a
    // nested call with that same value returns at once.
    enabled_ = enabled;
    if (!gameObject || !gameObject->ActiveInHierarchy()) {
        OnEnabledWhileInactive();
        return;
    }
    if (enabled) {
        if (!enabledAndActive_) Runtime::Current().EnableBehaviour(*this);
    } else if (enabledAndActive_) {
        Runtime::Current().DisableBehaviour(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    // The recorded state, not a fresh test of flag and object: SetEnabled(true) on an inactive
    // object sets enabled_ but leaves this unchanged.
    return enabledAndActive_;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // An inactive object's routines would never run (deactivating stops them all).
    if (!gameObject || !gameObject->ActiveInHierarchy()) {
        ReportMisuse("StartRoutine on \"%s\", which is inactive: the routine does not run",
                     gameObject ? gameObject->Path().c_str() : "(no object)");
        // The routine was taken by value, so it is destroyed unstarted and the caller gets a
        // default handle.
        return {};
    }
    return Runtime::Current().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (Runtime::HasCurrent()) Runtime::Current().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (Runtime::HasCurrent()) Runtime::Current().Routines().StopAll(*this);
}

}  // namespace engine
