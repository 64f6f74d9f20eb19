#pragma once
// The actions a button runs when clicked, in two groups that run in this order:
//   - actions from scene data (ClickAction): a method, by name, of a component (by its
//     registered type name) on a target object, with at most one int, float, bool or string
//     argument. Game code makes its methods callable with ClickActionMethods::Register;
//   - actions added by code (any callable), which can be removed again by the id Add returns.
// RemoveAll and Replace clear both groups: after Replace exactly one action runs.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;

struct ClickAction {
    enum class Argument { None, Int, Float, Bool, String };

    Ref<GameObject> target;
    std::string component;  // registered type name, or "GameObject" for the object itself
    std::string method;
    Argument argument = Argument::None;
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string stringValue;

    void Fields(FieldVisitor& fields);
};

class ClickActionMethods {
public:
    using Call = std::function<void(Component& component, const ClickAction& action)>;

    // Makes `Type.method` callable from data. The argument kind follows the member's signature.
    template <class T>
    static void Register(const std::string& typeName, const std::string& method, void (T::*fn)()) {
        Add(typeName, method, ClickAction::Argument::None,
            [fn](Component& c, const ClickAction&) { (static_cast<T&>(c).*fn)(); });
    }
    template <class T>
    static void Register(const std::string& typeName, const std::string& method,
                         void (T::*fn)(int)) {
        Add(typeName, method, ClickAction::Argument::Int,
            [fn](Component& c, const ClickAction& a) { (static_cast<T&>(c).*fn)(a.intValue); });
    }
    template <class T>
    static void Register(const std::string& typeName, const std::string& method,
                         void (T::*fn)(float)) {
        Add(typeName, method, ClickAction::Argument::Float,
            [fn](Component& c, const ClickAction& a) { (static_cast<T&>(c).*fn)(a.floatValue); });
    }
    template <class T>
    static void Register(const std::string& typeName, const std::string& method,
                         void (T::*fn)(bool)) {
        Add(typeName, method, ClickAction::Argument::Bool,
            [fn](Component& c, const ClickAction& a) { (static_cast<T&>(c).*fn)(a.boolValue); });
    }
    template <class T>
    static void Register(const std::string& typeName, const std::string& method,
                         void (T::*fn)(const std::string&)) {
        Add(typeName, method, ClickAction::Argument::String,
            [fn](Component& c, const ClickAction& a) { (static_cast<T&>(c).*fn)(a.stringValue); });
    }

    // Runs one data action. False with `error` set (target gone, no such component on it, no
    // such method, argument of the wrong kind) when it cannot.
    static bool Invoke(const ClickAction& action, std::string* error);

private:
    static void Add(const std::string& typeName, const std::string& method,
                    ClickAction::Argument argument, Call call);
};

class ClickActions {
public:
    using Callback = std::function<void()>;

    // The data actions, which run first, in order. Scene data fills this list in place.
    std::vector<ClickAction>& DataActions() { return data_; }

    // Adds an action after the others; returns its id for Remove.
    int Add(Callback callback);
    // Removes an action Add returned; false when there is none with that id.
    bool Remove(int id);
    // Removes every action, from data and from code.
    void RemoveAll();
    // Leaves `callback` as the only action; returns its id.
    int Replace(Callback callback);
    std::size_t Count() const { return data_.size() + added_.size(); }

    // Runs every action in order, on a snapshot (an action may change the list). A data action
    // that cannot run is logged naming `owner`'s path and skipped.
    void Invoke(const GameObject& owner);

private:
    std::vector<ClickAction> data_;
    std::vector<std::pair<int, Callback>> added_;
    int nextId_ = 1;
};

}  // namespace engine
