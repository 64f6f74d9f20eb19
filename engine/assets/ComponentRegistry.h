#pragma once
// The component registry: every component type that scene and prefab data may name registers
// once, by name, with its Fields function. Registration is explicit (each module has a
// Register...Components function the app calls), never by static initializers, which a static
// library would drop.
//
//   registry.Register<Coin>("Coin");

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    struct TypeInfo {
        std::string name;
        std::uint16_t index = 0;
        // Adds a new instance to an object (no callbacks on an object under construction).
        Component* (*add)(GameObject& object) = nullptr;
        void (*fields)(Component& component, FieldVisitor& visitor) = nullptr;
        bool isTransform = false;
    };

    // The registry the loaders use. Holds the core types from the start.
    static ComponentRegistry& Global();

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        if (registeredTypeIndex<T> != 0) return;  // already registered
        TypeInfo info;
        info.name = std::move(name);
        info.add = [](GameObject& object) -> Component* {
            return object.Attach(std::make_unique<T>(), OverriddenCallbacks<T>(),
                                 registeredTypeIndex<T>);
        };
        info.fields = [](Component& component, FieldVisitor& visitor) {
            static_cast<T&>(component).Fields(visitor);
        };
        registeredTypeIndex<T> = Add(std::move(info));
    }

    const TypeInfo* Find(std::string_view name) const;
    // The registered type of a live component, or nullptr.
    const TypeInfo* TypeOf(const Component& component) const;
    std::string_view NameOf(const Component& component) const;

private:
    ComponentRegistry();
    std::uint16_t Add(TypeInfo info);

    std::vector<TypeInfo> types_;  // slot 0 unused
    std::unordered_map<std::string, std::uint16_t> byName_;
};

}  // namespace engine
