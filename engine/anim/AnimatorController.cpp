/*
 * Reads the text of one animator controller and turns its names into the indices that the state
 * machine runs on. ParseAnimatorController fills plain data structs through their Fields methods,
 * then Build checks that data and resolves it into an AnimatorController. The order in Build
 * matters: parameters go in first because states refer to them, then states, because transitions
 * refer to both. Lookups return positions in the vectors, so reordering a vector later breaks the
 * indices already stored. The Add methods build the same structure from code, without Build's
 * checks.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/DataReader.h"
#include "engine/core/Hash.h"

namespace engine {
namespace {

const EnumName<ParameterType> PARAMETER_TYPE_NAMES[] = {
    {ParameterType::Trigger, "trigger"},
    {ParameterType::Float, "float"},
    {ParameterType::Int, "int"},
    {ParameterType::Bool, "bool"},
};

const EnumName<ConditionMode> MODE_NAMES[] = {
    {ConditionMode::If, "if"},           {ConditionMode::IfNot, "ifNot"},
    {ConditionMode::Greater, "greater"}, {ConditionMode::Less, "less"},
    {ConditionMode::Equals, "equals"},   {ConditionMode::NotEqual, "notEqual"},
};

// Which modes make sense for a parameter type.
bool ModeFits(ParameterType type, ConditionMode mode) {
    // A float has no equality modes, so "equals" on a float parameter makes Build refuse the file,
    // while the same mode on an int is accepted.
    switch (type) {
        case ParameterType::Trigger:
            return mode == ConditionMode::If;
        case ParameterType::Bool:
            return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        case ParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case ParameterType::Int:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less ||
                   mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
    }
    return false;
}

// A controller file's fields (the format is in AnimatorController.h).
struct ParameterData {
    std::string name;
    ParameterType type = ParameterType::Trigger;
    bool on = false;     // a bool's default
    float value = 0.0f;  // a float's or an int's default

    void Fields(FieldVisitor& f) {
        f.Field("name", name);
        f.Field("type", type, PARAMETER_TYPE_NAMES);
        // The type has to be visited first, because it decides whether "default" is a flag or a
        // number. A trigger's default is never visited, so its value stays 0.
        if (type == ParameterType::Bool) {
            f.Optional("default", on);
        } else if (type != ParameterType::Trigger) {
            f.Optional("default", value);
        }
    }
};

struct StateData {
    AnimatorState state;
    std::string speedParameter;

    void Fields(FieldVisitor& f) {
        f.Field("name", state.name);
        f.Optional("clip", state.clipName);
        f.Optional("speed", state.speed);
        f.Optional("speedParameter", speedParameter);
    }
};

struct ConditionData {
    std::string parameter;
    // If fits triggers and bools alone, so a condition on a float or int that leaves the mode at
    // this value is refused by Build.
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;

    void Fields(FieldVisitor& f) {
        f.Field("parameter", parameter);
        f.Optional("mode", mode, MODE_NAMES);
        f.Optional("threshold", threshold);
    }
};

struct TransitionData {
    std::string from, to;
    AnimatorTransition transition;
    std::vector<ConditionData> conditions;

    void Fields(FieldVisitor& f) {
        f.Field("from", from);
        f.Field("to", to);
        f.Optional("canTransitionToSelf", transition.canTransitionToSelf);
        // When reading, the presence of the key is what sets the flag. Otherwise the flag is left
        // alone and decides whether the field is visited at all, so the unused exitTime of 1 is
        // not passed on.
        if (f.IsReading()) transition.hasExitTime = f.Peek("exitTime") != DataKind::Absent;
        if (transition.hasExitTime) f.Field("exitTime", transition.exitTime);
        f.Optional("conditions", conditions);
    }
};

struct ControllerData {
    std::string name;
    std::string layer = "Base Layer";
    bool writeDefaults = true;
    std::string defaultState;
    std::vector<ParameterData> parameters;
    std::vector<StateData> states;
    std::vector<TransitionData> transitions;

    void Fields(FieldVisitor& f) {
        f.Optional("name", name);
        f.Optional("layer", layer);
        f.Optional("writeDefaults", writeDefaults);
        f.Optional("defaultState", defaultState);
        f.Optional("parameters", parameters);
        f.Field("states", states);
        f.Optional("transitions", transitions);
    }
};

// Builds the controller from its data, checking every name one part gives another; the first
// problem, in the reader's words, or "".
std::string Build(const ControllerData& data, const std::string& source,
                  AnimatorController& controller) {
    auto problem = [&source](const std::string& field, const std::string& text) {
        return DataError(source, "controller", field, text);
    };
    controller.name = data.name;
    controller.layerName = data.layer;
    controller.writeDefaults = data.writeDefaults;
    for (std::size_t i = 0; i < data.parameters.size(); ++i) {
        const ParameterData& parameter = data.parameters[i];
        const std::string path = ElementPath("parameters", i, "name");
        if (parameter.name.empty()) return problem(path, "should not be empty");
        if (controller.FindParameter(std::string_view(parameter.name)) >= 0)
            return problem(path, "names the parameter '" + parameter.name + "' a second time");
        // All types share one float: a bool becomes 1 or 0, and an int is rounded with halves
        // going away from zero, so 2.5 is stored as 3 and -2.5 as -3.
        const float value = parameter.type == ParameterType::Bool  ? (parameter.on ? 1.0f : 0.0f)
                            : parameter.type == ParameterType::Int ? std::round(parameter.value)
                                                                   : parameter.value;
        controller.AddParameter(parameter.name, parameter.type, value);
    }

    if (data.states.empty()) return problem("states", "should hold at least one state");
    for (std::size_t i = 0; i < data.states.size(); ++i) {
        AnimatorState state = data.states[i].state;
        const std::string& speedParameter = data.states[i].speedParameter;
        if (state.name.empty())
            return problem(ElementPath("states", i, "name"), "should not be empty");
        if (controller.FindState(state.name) >= 0) {
            return problem(ElementPath("states", i, "name"),
                           "names the state '" + state.name + "' a second time");
        }
        if (!speedParameter.empty()) {
            state.speedParameter = controller.FindParameter(std::string_view(speedParameter));
            // The index test must come first: with -1 the type test would read outside the vector.
            // A state that names no speed parameter skips this block and keeps its -1.
            if (state.speedParameter < 0 ||
                controller.parameters[state.speedParameter].type != ParameterType::Float) {
                return problem(ElementPath("states", i, "speedParameter"),
                               "names no float parameter ('" + speedParameter + "')");
            }
        }
        controller.states.push_back(std::move(state));
    }
    // The states were pushed directly, so their hashes are still 0 here. The full-path hash uses
    // layerName, which was set at the top.
    controller.UpdateHashes();
    // Without a name the index stays 0, the first state, which exists because an empty list was
    // refused above.
    if (!data.defaultState.empty() &&
        (controller.defaultState = controller.FindState(data.defaultState)) < 0) {
        return problem("defaultState", "names no state ('" + data.defaultState + "')");
    }

    for (std::size_t i = 0; i < data.transitions.size(); ++i) {
        const TransitionData& entry = data.transitions[i];
        AnimatorTransition transition = entry.transition;
        // The word "any" is tested before the state names, so it means ANY_STATE even if a state
        // is called that. A failed lookup gives -1, the same value as ANY_STATE, so it must end in
        // an error; otherwise a misspelt name would become a transition from any state.
        if (entry.from == "any") {
            transition.from = AnimatorTransition::ANY_STATE;
        } else if ((transition.from = controller.FindState(entry.from)) < 0) {
            return problem(ElementPath("transitions", i, "from"),
                           "names no state ('" + entry.from + "')");
        }
        if ((transition.to = controller.FindState(entry.to)) < 0)
            return problem(ElementPath("transitions", i, "to"),
                           "names no state ('" + entry.to + "')");
        if (transition.hasExitTime && transition.exitTime < 0.0f)
            return problem(ElementPath("transitions", i, "exitTime"), "should not be negative");
        for (std::size_t c = 0; c < entry.conditions.size(); ++c) {
            const ConditionData& item = entry.conditions[c];
            const std::string here = ElementPath(ElementPath("transitions", i, "conditions"), c);
            TransitionCondition condition;
            condition.mode = item.mode;
            condition.threshold = item.threshold;
            condition.parameter = controller.FindParameter(std::string_view(item.parameter));
            if (condition.parameter < 0)
                return problem(here + ".parameter",
                               "names no parameter ('" + item.parameter + "')");
            if (!ModeFits(controller.parameters[condition.parameter].type, condition.mode)) {
                return problem(here + ".mode",
                               "does not fit the type of parameter '" + item.parameter + "'");
            }
            transition.conditions.push_back(condition);
        }
        const std::string path = ElementPath("transitions", i);
        // It would fire every frame.
        if (transition.conditions.empty() && !transition.hasExitTime)
            return problem(path, "needs conditions or an exitTime");
        // An exit time alone passes the check above but not this one: a transition from "any" to
        // "idle" with just an exitTime of 1 is refused, and adding one condition lets it through.
        if (transition.from == AnimatorTransition::ANY_STATE && transition.conditions.empty())
            return problem(path, "needs conditions: it leads from any state");
        controller.transitions.push_back(std::move(transition));
    }
    return {};
}

}  // namespace

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Both hashes of one state are tested before the next state, so on a clash the lower index wins.
// Depends on UpdateHashes having run since the last change of a name.
int AnimatorController::FindStateByHash(int hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(int nameHash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view paramName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == paramName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::AddParameter(std::string paramName, ParameterType type,
                                     float defaultValue) {
    AnimatorParameter parameter;
    // Hashed before the move below, which leaves paramName without a usable value.
    parameter.nameHash = HashName(paramName);
    parameter.name = std::move(paramName);
    parameter.type = type;
    parameter.defaultValue = defaultValue;
    parameters.push_back(std::move(parameter));
    return static_cast<int>(parameters.size()) - 1;
}

// Leaves clipName empty and speedParameter at -1. UpdateHashes covers the whole controller, so a
// layerName changed earlier also reaches the older states.
int AnimatorController::AddState(std::string stateName,
                                 std::shared_ptr<const AnimationClip> stateClip, float stateSpeed) {
    AnimatorState state;
    state.name = std::move(stateName);
    state.clip = std::move(stateClip);
    state.speed = stateSpeed;
    states.push_back(std::move(state));
    UpdateHashes();
    return static_cast<int>(states.size()) - 1;
}

// The returned reference lets the caller add conditions or an exit time, but it points into the
// vector: the next AddTransition may reallocate and leave it dangling. Neither index is checked.
AnimatorTransition& AnimatorController::AddTransition(int fromState, int toState) {
    AnimatorTransition transition;
    transition.from = fromState;
    transition.to = toState;
    transitions.push_back(std::move(transition));
    return transitions.back();
}

// Has to run again after a state is pushed directly or a name or layerName changes, or lookups by
// hash miss. With layer "Base Layer" and state "idle" the full path hashed is "Base Layer.idle".
void AnimatorController::UpdateHashes() {
    for (auto& parameter : parameters)
        parameter.nameHash = HashName(parameter.name);
    for (auto& state : states) {
        state.shortNameHash = HashName(state.name);
        state.fullPathHash = HashName(layerName + "." + state.name);
    }
}

// Two stages can fail: ReadData on the text itself, then Build on what the names refer to. A
// controller is returned only when both pass, so the caller never sees a partly built one.
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            const std::string& source,
                                                            const std::string& defaultName,
                                                            std::string& error) {
    ControllerData data;
    // Goes in before the read so that a name in the text can replace it; set afterwards it would
    // hide the file's own.
    data.name = defaultName;
    if (!ReadData(text, source, "controller", data, &error)) return nullptr;
    auto controller = std::make_shared<AnimatorController>();
    error = Build(data, source, *controller);
    if (!error.empty()) return nullptr;
    return controller;
}

}  // namespace engine
