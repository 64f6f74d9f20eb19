#pragma once
// FieldVisitor: each component type names its serialized fields once, in its Fields function,
// and every reader and writer of component data (scene and prefab loading, cloning a live
// template, tools) walks them through this interface:
//
//   void Coin::Fields(engine::FieldVisitor& f) {
//       f.Field("speed", speed);          // required: missing in the data is an error
//       f.Optional("sortingOrder", order); // keeps its default when absent
//       f.Field("target", target);         // Ref<T>: a path from the scene root or "#id";
//                                          // only an Optional reference may be null
//   }

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A reference field as the visitor sees it: the id to fill, and how to find the referenced
// thing on the object the path names (the object itself, or one of its components).
struct ReferenceSlot {
    ObjectId* id;
    Object* (*FromObject)(GameObject& object);
    const char* typeName;  // for messages
};

// An asset reference (sprite, clip, material, prefab...): a name resolved by the module that
// owns the asset kind. Stored as the name; modules keep their own caches.
struct AssetName {
    std::string name;
    friend bool operator==(const AssetName&, const AssetName&) = default;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // True when the visitor writes into the fields (loading), false when it reads them.
    virtual bool IsReading() const = 0;

    template <class T>
    void Field(const char* name, T& value) {
        Visit(name, value, true);
    }
    template <class T>
    void Optional(const char* name, T& value) {
        Visit(name, value, false);
    }

protected:
    // One virtual per stored kind. `name` is null for array elements. `required` tells
    // readers whether an absent value is an error.
    virtual void Value(const char* name, bool& value, bool required) = 0;
    virtual void Value(const char* name, int& value, bool required) = 0;
    virtual void Value(const char* name, float& value, bool required) = 0;
    virtual void Value(const char* name, std::string& value, bool required) = 0;
    virtual void Value(const char* name, glm::vec2& value, bool required) = 0;
    virtual void Value(const char* name, glm::vec3& value, bool required) = 0;
    virtual void Value(const char* name, glm::vec4& value, bool required) = 0;
    virtual void Reference(const char* name, const ReferenceSlot& slot, bool required) = 0;
    // Arrays: returns the element count to use (the data's when reading); elements follow with
    // null names, then EndArray. Returning -1 skips the array (absent and optional).
    virtual int BeginArray(const char* name, int currentSize, bool required) = 0;
    virtual void EndArray() = 0;
    // Nested structs with their own Fields function.
    virtual bool BeginStruct(const char* name, bool required) = 0;
    virtual void EndStruct() = 0;

private:
    template <class T>
    void Visit(const char* name, T& value, bool required);
};

namespace detail {
template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
Object* ObjectAsObject(GameObject& object);
template <class T>
Object* ComponentOf(GameObject& object);
}  // namespace detail

template <class T>
void FieldVisitor::Visit(const char* name, T& value, bool required) {
    if constexpr (std::is_enum_v<T>) {
        int raw = static_cast<int>(value);
        Value(name, raw, required);
        if (IsReading()) value = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, AssetName>) {
        Value(name, value.name, required);
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        glm::vec4 raw(value.x, value.y, value.z, value.w);
        Value(name, raw, required);
        if (IsReading()) value = glm::quat(raw.w, raw.x, raw.y, raw.z);
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        // Ref<T> is a standard-layout wrapper of its ObjectId: readers fill the id in place,
        // possibly later, once every object of the hierarchy exists.
        ReferenceSlot slot{reinterpret_cast<ObjectId*>(&value), nullptr, "object"};
        if constexpr (std::is_same_v<Target, GameObject>) {
            slot.FromObject = &detail::ObjectAsObject;
        } else {
            slot.FromObject = &detail::ComponentOf<Target>;
            slot.typeName = "component";
        }
        Reference(name, slot, required);
    } else if constexpr (detail::IsVector<T>::value) {
        const int count = BeginArray(name, static_cast<int>(value.size()), required);
        if (count < 0) return;
        if (IsReading()) value.resize(static_cast<std::size_t>(count));
        // Elements are as required as their array: a required list of references names an
        // object in every entry, an optional one may leave entries empty.
        for (auto& element : value) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b = element;
                Visit(nullptr, b, required);
                element = b;
            } else {
                Visit(nullptr, element, required);
            }
        }
        EndArray();
    } else if constexpr (detail::HasFields<T>) {
        if (!BeginStruct(name, required)) return;
        value.Fields(*this);
        EndStruct();
    } else {
        Value(name, value, required);
    }
}

}  // namespace engine
