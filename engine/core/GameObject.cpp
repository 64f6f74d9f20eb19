/*
 * Builds and edits the tree of objects, in which a parent's child list or a scene's root list owns
 * each object through a unique pointer. Creation links the object in while it is marked as
 * constructing, and activation follows as a separate step. Later changes to the active flag or the
 * parent go through RefreshActiveInHierarchy, which tells the Runtime when the effective state
 * flips.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Fields.h"

#include <cassert>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

// The Transform is put in place first, so it is the first component and, as the destructor pops
// from the back, the last one freed.
GameObject::GameObject(PassKey, std::string objectName) : name(std::move(objectName)) {
    auto own = std::make_unique<Transform>();
    transform = own.get();
    own->gameObject = this;
    own->transform = transform;
    components_.push_back(std::move(own));
}

GameObject::~GameObject() {
    // Children first, then components from the last added; the runtime has already run the
    // callbacks, this only frees.
    children_.clear();
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* object = CreateUnactivated(std::move(name), parent, nullptr);
    Runtime::Current().Activate(*object);
    return object;
}

// The returned pointer does not own the object. A parent takes precedence over the scene argument,
// and with neither the object becomes a root of the active scene.
GameObject* GameObject::CreateUnactivated(std::string name, Transform* parent, Scene* scene) {
    auto owned = std::make_unique<GameObject>(PassKey{}, std::move(name));
    GameObject* object = owned.get();
    object->constructing_ = true;
    if (parent) {
        object->parent_ = parent->gameObject;
        object->scene_ = parent->gameObject->scene_;
        parent->gameObject->children_.push_back(std::move(owned));
    } else {
        Scene& target = scene ? *scene : Runtime::Current().ActiveScene();
        object->scene_ = &target;
        target.roots_.push_back(std::move(owned));
    }
    return object;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (constructing_) return;  // the loader activates the whole hierarchy at the end
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    RefreshActiveInHierarchy(parentActive);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    // An object is effectively active when its own flag and its parent's state both hold and
    // construction is over. Switching on a child of an inactive parent therefore changes
    // activeSelf_ and nothing else.
    const bool now = activeSelf_ && parentActive && !constructing_;
    if (now == activeInHierarchy_) return;
    if (now) {
        Runtime::Current().OnActivated(*this);
    } else {
        Runtime::Current().OnDeactivated(*this);
    }
}

// Walks one name per step: "a/b" finds child "a", then "b" below it. An empty path gives this
// object, the first of several equal names wins, and a missing part gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t callbacks,
                              std::uint16_t typeIndex) {
    Component* result = component.get();
    result->gameObject = this;
    result->transform = transform;
    result->typeIndex_ = typeIndex;
    components_.push_back(std::move(component));
    if (auto* behaviour = dynamic_cast<Behaviour*>(result)) {
        behaviour->callbacks_ = callbacks;
        if (activeInHierarchy_) {
            behaviour->awoken_ = true;
            behaviour->Awake();
            // Awake is free to deactivate the object, disable the behaviour or cause it to be
            // enabled, so all three are checked again before OnEnable is due.
            if (activeInHierarchy_ && behaviour->enabled_ && !behaviour->enabledAndActive_) {
                Runtime::Current().EnableBehaviour(*behaviour);
            }
        }
    }
    return result;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return parent_ ? parent_->children_ : scene_->roots_;
}

std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
    auto& siblings = Siblings();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == this) {
            // Ownership is moved out before the erase, which would otherwise destroy this object.
            auto owned = std::move(*it);
            siblings.erase(it);
            return owned;
        }
    }
    assert(false && "object missing from its owner");
    return nullptr;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_)
        child->SetSceneRecursive(scene);
}

void GameObject::Reparent(GameObject* newParent, Scene* newScene, std::size_t siblingIndex) {
    // Detaching has to come first, because Siblings finds the old list through parent_ and scene_.
    // Both are updated before Siblings is called again for the new list.
    auto owned = DetachFromOwner();
    parent_ = newParent;
    SetSceneRecursive(newParent ? newParent->scene_ : newScene);
    auto& siblings = Siblings();
    // Clamped after the detach, so the object itself no longer counts: moving A in A, B, C to
    // index 5 gives 2, and the order becomes B, C, A.
    siblingIndex = std::min(siblingIndex, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(siblingIndex), std::move(owned));
    if (!constructing_) RefreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

}  // namespace engine

namespace engine::detail {
Object* ObjectAsObject(GameObject& object) {
    return &object;
}
}  // namespace engine::detail
