/*
 * Runs what a clicked button is set to do: first actions named in scene data, then callbacks added
 * by code. A process-wide table maps "Type.method" to an argument kind and a callable; the
 * Register templates fill it through ClickActionMethods::Add. ClickActions::Invoke hands each data
 * action to ClickActionMethods::Invoke, which checks the target, the name, the argument kind and
 * the component in that order before it calls anything. Names are looked up at click time, so a
 * method must be registered before the first click that uses it.
 */
#include "engine/ui/ClickActions.h"

#include <map>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::string_view OBJECT_TYPE = "GameObject";

struct Method {
    ClickAction::Argument argument;
    ClickActionMethods::Call call;
};

// A function-local static is built on first use, so registrations made while other globals are
// still being initialised find a live map.
std::map<std::string, Method, std::less<>>& Methods() {
    static std::map<std::string, Method, std::less<>> methods;
    return methods;
}

const char* ArgumentName(ClickAction::Argument argument) {
    switch (argument) {
        case ClickAction::Argument::None:
            return "none";
        case ClickAction::Argument::Int:
            return "int";
        case ClickAction::Argument::Float:
            return "float";
        case ClickAction::Argument::Bool:
            return "bool";
        case ClickAction::Argument::String:
            return "string";
    }
    return "?";
}

}  // namespace

void ClickAction::Fields(FieldVisitor& f) {
    f.Field("target", target);
    f.Field("component", component);
    f.Field("method", method);
    f.Optional("argument", argument);
    f.Optional("int", intValue);
    f.Optional("float", floatValue);
    f.Optional("bool", boolValue);
    f.Optional("string", stringValue);
}

void ClickActionMethods::Add(const std::string& typeName, const std::string& method,
                             ClickAction::Argument argument, Call call) {
    // Registering the same key twice keeps the later callable.
    Methods()[typeName + "." + method] = {argument, std::move(call)};
}

bool ClickActionMethods::Invoke(const ClickAction& action, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    GameObject* target = action.target.Get();
    if (!target) return fail("its target object is gone");
    const std::string key = action.component + "." + action.method;

    // The object itself is not a component, so its action is handled here and never reaches the
    // table. SetActive with an int argument ends as "GameObject has no action SetActive(int)".
    if (action.component == OBJECT_TYPE) {
        if (action.method == "SetActive" && action.argument == ClickAction::Argument::Bool) {
            target->SetActive(action.boolValue);
            return true;
        }
        return fail("GameObject has no action " + action.method + "(" +
                    ArgumentName(action.argument) + ")");
    }
    const auto found = Methods().find(key);
    if (found == Methods().end()) return fail("no action " + key + " is registered");
    // Kinds must match exactly, with no conversion from int to float: the registered callable
    // reads only the field of its own kind.
    if (found->second.argument != action.argument) {
        return fail(key + " takes " + ArgumentName(found->second.argument) + ", not " +
                    ArgumentName(action.argument));
    }
    // The first component with that registered name gets the call; a second one of the same type
    // does not. The callable casts without a check, so it relies on this name match.
    for (const auto& component : target->Components()) {
        if (ComponentRegistry::Global().NameOf(*component) == action.component) {
            found->second.call(*component, action);
            return true;
        }
    }
    return fail(target->Path() + " has no " + action.component);
}

int ClickActions::Add(Callback callback) {
    // Ids count up and are not reused, even after RemoveAll, so an old id cannot remove a newer
    // action.
    const int id = nextId_++;
    added_.emplace_back(id, std::move(callback));
    return id;
}

bool ClickActions::Remove(int id) {
    for (auto it = added_.begin(); it != added_.end(); ++it) {
        if (it->first == id) {
            added_.erase(it);
            return true;
        }
    }
    return false;
}

void ClickActions::RemoveAll() {
    data_.clear();
    added_.clear();
}

int ClickActions::Replace(Callback callback) {
    RemoveAll();
    return Add(std::move(callback));
}

void ClickActions::Invoke(const GameObject& owner) {
    // Actions may add, remove or replace actions, or destroy the owner: run a snapshot and
    // touch nothing of `this` afterwards.
    const std::vector<ClickAction> data = data_;
    const std::vector<std::pair<int, Callback>> added = added_;
    // The path is taken now because an action may destroy the owner before a later one has to be
    // logged.
    const std::string ownerPath = owner.Path();
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::string error;
        if (!ClickActionMethods::Invoke(data[i], &error)) {
            LogError("Button %s: click action %zu (%s.%s) not run: %s", ownerPath.c_str(), i,
                     data[i].component.c_str(), data[i].method.c_str(), error.c_str());
        }
    }
    for (const auto& [id, callback] : added) {
        // Calling an empty std::function would throw.
        if (callback) callback();
    }
}

}  // namespace engine
