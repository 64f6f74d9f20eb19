#pragma once
// FieldVisitor: each component type and each data asset names its serialized fields once, in
// its Fields function, and every reader and writer of that data (scene and prefab loading, data
// assets, cloning a live template, tools) walks them through this interface:
//
//   void Coin::Fields(engine::FieldVisitor& f) {
//       f.Field("speed", speed);          // required: missing in the data is an error
//       f.Optional("sortingOrder", order); // keeps its default when absent
//       f.Field("target", target);         // Ref<T>: a path from the scene root or "#id";
//                                          // only an Optional reference may be null
//       f.Optional("blend", blend, BLEND_NAMES);  // an enumeration written by name
//   }
//
// Besides the plain kinds: std::vector (arrays), std::map<std::string, T> (objects keyed by
// name), std::optional<T> (absent keeps nullopt, null is nullopt), nested structs with their own
// Fields, and enumerations (by number, or by name with a table of EnumName). A struct with
// `static constexpr bool ARRAY_FORM = true` may also be written as an array of its fields in
// visiting order ([time, value] for {"time": ..., "value": ...}).
//
// Readers may be asked what the data holds before a field is read (Peek: a key written as a
// number or a name), and told that a value they read is not acceptable (Invalid), which they
// report like a missing or mistyped field: the file, the object path and the field.

#include <cstdint>
#include <map>
#include <optional>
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

// One name of an enumeration written by name in data.
template <class E>
struct EnumName {
    E value;
    const char* name;
};

// What the data holds where a field is about to be read.
enum class DataKind : std::uint8_t {
    Unknown,  // the visitor does not read from data (or cannot tell)
    Absent,
    Null,
    Bool,
    Integer,
    Number,  // with a fraction or an exponent
    String,
    Array,
    Object,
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
    // An enumeration written by one of `names` ("Additive"); any other text is an error.
    template <class E, std::size_t N>
    void Field(const char* name, E& value, const EnumName<E> (&names)[N]) {
        VisitNamed(name, value, names, N, true);
    }
    template <class E, std::size_t N>
    void Optional(const char* name, E& value, const EnumName<E> (&names)[N]) {
        VisitNamed(name, value, names, N, false);
    }
    template <class E, std::size_t N>
    void Optional(const char* name, std::optional<E>& value, const EnumName<E> (&names)[N]) {
        if (IsReading() && Peek(name) == DataKind::Absent) return;
        E raw = value.value_or(names[0].value);
        VisitNamed(name, raw, names, N, false);
        value = raw;
    }

    // What the data holds for the next visit of `name` (null: the next array element), before
    // it is read. Readers only; others say Unknown.
    virtual DataKind Peek(const char* name) const {
        (void)name;
        return DataKind::Unknown;
    }
    // Tells a reader that the value just read for `field` (a name, or a path below the current
    // struct such as "states[1].name"; null: the array element just read) is not acceptable:
    // `problem` completes "field "<path>" ...", for example "should not be negative". Readers
    // keep the first problem, with the file and object path; others ignore it.
    virtual void Invalid(const char* field, const std::string& problem) {
        (void)field;
        (void)problem;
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
    // A struct that may also be written as an array of its fields in visiting order.
    virtual bool BeginStructOrArray(const char* name, bool required) {
        return BeginStruct(name, required);
    }
    // Objects keyed by name: readers fill `keys` from the data, writers pass the map's keys.
    // Each entry follows as a field of that name, then EndMap. False skips the map.
    virtual bool BeginMap(const char* name, std::vector<std::string>& keys, bool required) {
        (void)keys;
        return BeginStruct(name, required);
    }
    virtual void EndMap() { EndStruct(); }
    // An empty std::optional: writers write null; readers take the null the data holds.
    virtual void Null(const char* name, bool required) {
        (void)name;
        (void)required;
    }

private:
    template <class T>
    void Visit(const char* name, T& value, bool required);
    template <class E>
    void VisitNamed(const char* name, E& value, const EnumName<E>* names, std::size_t count,
                    bool required);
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
struct IsMap : std::false_type {};
template <class T, class C, class A>
struct IsMap<std::map<std::string, T, C, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
concept HasArrayForm = T::ARRAY_FORM;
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
    } else if constexpr (detail::IsMap<T>::value) {
        std::vector<std::string> keys;
        if (!IsReading()) {
            for (const auto& entry : value)
                keys.push_back(entry.first);
        }
        if (!BeginMap(name, keys, required)) return;
        if (IsReading()) value.clear();
        for (const std::string& key : keys)
            Visit(key.c_str(), value[key], true);
        EndMap();
    } else if constexpr (detail::IsOptional<T>::value) {
        if (IsReading()) {
            const DataKind kind = Peek(name);
            if (kind == DataKind::Absent && !required) return;
            if (kind == DataKind::Null) {
                Null(name, required);
                value.reset();
                return;
            }
        } else if (!value) {
            Null(name, required);
            return;
        }
        if (!value) value.emplace();
        Visit(name, *value, required);
    } else if constexpr (detail::HasFields<T>) {
        if constexpr (detail::HasArrayForm<T>) {
            if (!BeginStructOrArray(name, required)) return;
        } else {
            if (!BeginStruct(name, required)) return;
        }
        value.Fields(*this);
        EndStruct();
    } else {
        Value(name, value, required);
    }
}

template <class E>
void FieldVisitor::VisitNamed(const char* name, E& value, const EnumName<E>* names,
                              std::size_t count, bool required) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i].value == value) text = names[i].name;
    }
    const std::string before = text;
    Value(name, text, required);
    if (!IsReading() || text == before) return;  // nothing new was read
    for (std::size_t i = 0; i < count; ++i) {
        if (text == names[i].name) {
            value = names[i].value;
            return;
        }
    }
    std::string expected = "should be ";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) expected += i + 1 == count ? " or " : ", ";
        expected += std::string("\"") + names[i].name + "\"";
    }
    Invalid(name, expected + ", not \"" + text + "\"");
}

}  // namespace engine
