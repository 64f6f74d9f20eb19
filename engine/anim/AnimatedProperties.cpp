/*
 * Turns a property name such as "position.x" into getter and setter closures on one component of
 * an object. Registrations append entries to one process-wide list; Bind splits the name, walks
 * the object's components and tries matching entries from newest to oldest until a binder
 * succeeds. The transform and skeleton entries are added at the first Bind. The closures made here
 * look up their target at each use, so a binding may outlive it.
 */
#include "engine/anim/AnimatedProperties.h"

#include <vector>

#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Entry {
    std::string family;
    bool (*accepts)(Component&);
    AnimatedProperties::Binder binder;
};

std::vector<Entry>& Entries() {
    // Built on first use, so a registration made during static initialisation finds a live list.
    static std::vector<Entry> entries;
    return entries;
}

int Axis(std::string_view suffix) {
    if (suffix == "x") return 0;
    if (suffix == "y") return 1;
    if (suffix == "z") return 2;
    return -1;
}

// Local position, euler angles and scale as per-axis floats.
void RegisterTransformVector(std::string family, glm::vec3 (Transform::*get)() const,
                             void (Transform::*set)(glm::vec3)) {
    AnimatedProperties::Register<Transform>(
        std::move(family),
        [get, set](Transform& transform, std::string_view suffix, PropertyBinding& out) {
            const int axis = Axis(suffix);
            if (axis < 0) return false;
            Ref<Transform> ref(&transform);
            out.getFloat = [ref, get, axis] {
                Transform* t = ref.Get();
                return t ? (t->*get)()[axis] : 0.0f;
            };
            out.setFloat = [ref, get, set, axis](float value) {
                if (Transform* t = ref.Get()) {
                    // Each axis is its own binding, so the whole vector is read again and one part
                    // replaced: (1, 2, 3) with 5 on axis 1 becomes (1, 5, 3).
                    glm::vec3 v = (t->*get)();
                    if (v[axis] == value) return;  // spare the hierarchy a change
                    v[axis] = value;
                    (t->*set)(v);
                }
            };
            return true;
        });
}

void EnsureBuiltIns() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterTransformVector("position", &Transform::LocalPosition, &Transform::SetLocalPosition);
    RegisterTransformVector("euler", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles);
    RegisterTransformVector("scale", &Transform::LocalScale, &Transform::SetLocalScale);
    AnimatedProperties::Register<Transform>(
        "active", [](Transform& transform, std::string_view suffix, PropertyBinding& out) {
            if (!suffix.empty()) return false;
            Ref<GameObject> object(transform.gameObject);
            out.getFloat = [object] {
                GameObject* o = object.Get();
                return o && o->ActiveSelf() ? 1.0f : 0.0f;
            };
            out.setFloat = [object](float value) {
                GameObject* o = object.Get();
                // A curve may pass through fractions: 0.49 is off, 0.5 is on.
                const bool on = value >= 0.5f;
                if (o && o->ActiveSelf() != on) o->SetActive(on);
            };
            return true;
        });
    SkeletonRenderer::RegisterAnimatedProperties();
}

}  // namespace

// Appending can move the list's storage, so a binder must not register families while Bind is
// iterating.
void AnimatedProperties::Add(std::string family, bool (*accepts)(Component&), Binder binder) {
    Entries().push_back({std::move(family), accepts, std::move(binder)});
}

int AnimatedProperties::ColorChannel(std::string_view suffix) {
    if (suffix == "r") return 0;
    if (suffix == "g") return 1;
    if (suffix == "b") return 2;
    if (suffix == "a") return 3;
    return -1;
}

bool AnimatedProperties::Bind(GameObject& object, std::string_view property, PropertyBinding& out) {
    EnsureBuiltIns();
    // Only the first dot splits: "material.a.b" gives suffix "a.b", and a name with no dot is all
    // family.
    const std::size_t dot = property.find('.');
    const std::string_view family = property.substr(0, dot);
    const std::string_view suffix =
        dot == std::string_view::npos ? std::string_view() : property.substr(dot + 1);
    const auto& entries = Entries();
    for (const auto& component : object.Components()) {
        // Later registrations win, so a module can refine an earlier one.
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            // `accepts` must pass before the binder runs, because Register's wrapper casts to the
            // type unchecked.
            if (it->family != family || !it->accepts(*component)) continue;
            // A fresh binding per attempt keeps what a refusing binder wrote out of the next
            // attempt and out of `out`, which changes only on success.
            PropertyBinding binding;
            if (it->binder(*component, suffix, binding) &&
                (binding.IsFloat() || binding.IsText())) {
                out = std::move(binding);
                return true;
            }
        }
    }
    return false;
}

}  // namespace engine
