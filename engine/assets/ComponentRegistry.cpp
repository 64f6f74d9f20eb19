/*
 * Gives each component type a small index and finds types by name or from a live component. Add
 * puts the type in types_ and the same index in byName_, and its caller stores that index in
 * registeredTypeIndex, so the three must agree. Entries are only appended, which keeps an index
 * valid.
 */
#include "engine/assets/ComponentRegistry.h"

#include <cassert>

#include "engine/core/Transform.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

ComponentRegistry::ComponentRegistry() {
    // Index 0 means "not registered", so a blank entry takes that slot.
    types_.emplace_back();
    TypeInfo transform;
    transform.name = "Transform";
    transform.isTransform = true;
    // An object already has its transform, so this hands it back instead of attaching one.
    transform.add = [](GameObject& object) -> Component* { return object.transform; };
    transform.fields = [](Component& component, FieldVisitor& visitor) {
        static_cast<Transform&>(component).Fields(visitor);
    };
    registeredTypeIndex<Transform> = Add(std::move(transform));
}

std::uint16_t ComponentRegistry::Add(TypeInfo info) {
    assert(!byName_.count(info.name) && "two component types with one name");
    const auto index = static_cast<std::uint16_t>(types_.size());
    info.index = index;
    byName_.emplace(info.name, index);
    types_.push_back(std::move(info));
    return index;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    // The pointer goes into types_, so registering another type may invalidate it.
    return it == byName_.end() ? nullptr : &types_[it->second];
}

const ComponentRegistry::TypeInfo* ComponentRegistry::TypeOf(const Component& component) const {
    if (dynamic_cast<const Transform*>(&component)) return &types_[registeredTypeIndex<Transform>];
    const std::uint16_t index = component.TypeIndex();
    return index > 0 && index < types_.size() ? &types_[index] : nullptr;
}

std::string_view ComponentRegistry::NameOf(const Component& component) const {
    const TypeInfo* info = TypeOf(component);
    return info ? std::string_view(info->name) : std::string_view{};
}

}  // namespace engine
