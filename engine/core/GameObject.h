#pragma once
// GameObject: a named, tagged node of a scene's hierarchy that carries components. It always
// has a Transform (its first component). Objects own their children and their components;
// scenes own their root objects. Create, reparent and destroy through this class (and
// Runtime::Destroy): never delete an object yourself.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
    struct PassKey {};  // only Create and CreateUnactivated make objects

public:
    GameObject(PassKey, std::string name);
    ~GameObject() override;

    // A new active object at the root of the active scene, or under `parent` (local values
    // zero, identity, one).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Builds an object without running any callback: for loaders, which fill in components and
    // fields and then call Runtime::Activate on the finished hierarchy. Until then it and every
    // object built under it are held inactive, whatever their own active flags say.
    static GameObject* CreateUnactivated(std::string name, Transform* parent, Scene* scene);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool CompareTag(std::string_view other) const { return tag == other; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable/OnDisable (and first Awake) down the hierarchy as activation changes.
    void SetActive(bool active);

    Transform* transform = nullptr;  // never null
    Scene* GetScene() const { return scene_; }
    GameObject* Parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    GameObject* Child(std::size_t index) const { return children_[index].get(); }
    // A descendant by a path of child names ("UI/GameOver/ReviveButton"); nullptr if none.
    GameObject* FindChild(std::string_view path) const;
    // The path of names from the scene root, for messages.
    std::string Path() const;

    // Adds a component. On an object that is active in the hierarchy, Awake and OnEnable run
    // before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* result = component.get();
        Attach(std::move(component), OverriddenCallbacks<T>(), registeredTypeIndex<T>);
        return result;
    }
    // For the component registry: attaches an already built component.
    Component* Attach(std::unique_ptr<Component> component, std::uint8_t callbacks,
                      std::uint16_t typeIndex);

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) out.push_back(match);
        }
    }
    // This object first, then its descendants depth first; inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* match = GetComponent<T>()) return match;
        for (const auto& child : children_) {
            if (T* match = child->GetComponentInChildren<T>(includeInactive)) return match;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& child : children_)
            child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->parent_) {
            if (T* match = object->GetComponent<T>()) return match;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Destruction was asked for and happens at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Transform;
    friend class Runtime;
    friend class Scene;

    void RefreshActiveInHierarchy(bool parentActive);
    // Moves this object (with ownership) under another parent or to a scene's roots.
    void Reparent(GameObject* newParent, Scene* newScene, std::size_t siblingIndex);
    std::unique_ptr<GameObject> DetachFromOwner();
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    void SetSceneRecursive(Scene* scene);

    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool constructing_ = false;  // built by a loader, not yet activated
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

}  // namespace engine

namespace engine::detail {
template <class T>
Object* ComponentOf(GameObject& object) {
    return object.GetComponent<T>();
}
}  // namespace engine::detail
