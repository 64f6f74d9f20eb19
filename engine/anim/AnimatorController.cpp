/*
 * Builds an AnimatorController from JSON text or through calls from code, and looks up its states
 * and parameters. Parsing runs in a fixed order: parameters, states, hashes, default state,
 * transitions. Each later step turns names into indices into the lists filled before it, so the
 * order cannot change. Those indices are plain vector positions, so removing or reordering entries
 * afterwards would make speed parameters, conditions and transitions point at the wrong items. One
 * Reader goes through all the steps and carries the error text; a false return means parsing
 * stops.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/JsonRead_internal.h"
#include "engine/core/Hash.h"

namespace engine {
namespace {

using animjson::Json;
using animjson::Reader;

// Matches the exact lower-case spelling. `out` is untouched when the name is unknown, so use it
// only after a true result.
bool ParameterTypeFromName(const std::string& name, ParameterType& out) {
    if (name == "trigger") {
        out = ParameterType::Trigger;
    } else if (name == "float") {
        out = ParameterType::Float;
    } else if (name == "int") {
        out = ParameterType::Int;
    } else if (name == "bool") {
        out = ParameterType::Bool;
    } else {
        return false;
    }
    return true;
}

// Leaves `out` as it was when nothing matches, so the caller's default mode survives a failed
// lookup.
bool ModeFromName(const std::string& name, ConditionMode& out) {
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"if", ConditionMode::If},           {"ifNot", ConditionMode::IfNot},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEqual", ConditionMode::NotEqual},
    };
    for (const auto& [text, mode] : modes) {
        if (name == text) {
            out = mode;
            return true;
        }
    }
    return false;
}

// Which modes make sense for a parameter type.
bool ModeFits(ParameterType type, ConditionMode mode) {
    switch (type) {
        // A trigger can only be tested for being set; "ifNot" on a trigger is rejected at parse
        // time.
        case ParameterType::Trigger:
            return mode == ConditionMode::If;
        case ParameterType::Bool:
            return mode == ConditionMode::If || mode == ConditionMode::IfNot;
        // Floats take no equality modes, so "equals" on a float parameter is a parse error.
        case ParameterType::Float:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less;
        case ParameterType::Int:
            return mode == ConditionMode::Greater || mode == ConditionMode::Less ||
                   mode == ConditionMode::Equals || mode == ConditionMode::NotEqual;
    }
    // Reached only if `type` holds a value outside the enum; such a type fits no mode.
    return false;
}

// Must run before states and transitions, which refer to parameters by index. Every entry is
// either appended or ends the parse, so a parameter's index equals its position in the JSON array.
bool ParseParameters(Reader& reader, const Json& document, AnimatorController& controller) {
    const Json* parameters = reader.Array(document, "parameters", "", false);
    // A null array means either that the optional list is absent, which is fine, or that reading
    // it failed; Failed() tells the two apart.
    if (!parameters) return !reader.Failed();
    for (std::size_t i = 0; i < parameters->size(); ++i) {
        const std::string path = Reader::Index("parameters", i);
        const Json& entry = (*parameters)[i];
        std::string name, typeName;
        float value = 0.0f;
        if (!reader.RequireObject(entry, path) || !reader.String(entry, "name", path, name, true) ||
            !reader.String(entry, "type", path, typeName, true)) {
            return false;
        }
        ParameterType type;
        if (!ParameterTypeFromName(typeName, type)) {
            return reader.Fail(Reader::Join(path, "type"), "must be trigger, float, int or bool");
        }
        // All types share one float for their value. A bool's default is read as a JSON bool and
        // stored as 1 or 0. A trigger's "default" is not read at all, so it starts at 0, unset.
        if (type == ParameterType::Bool) {
            bool on = false;
            if (!reader.Bool(entry, "default", path, on, false)) return false;
            value = on ? 1.0f : 0.0f;
        } else if (type != ParameterType::Trigger) {
            if (!reader.Number(entry, "default", path, value, false)) return false;
            // Keeps int parameters whole: 2.4 becomes 2, and halves go away from zero, so 2.5
            // becomes 3 and -2.5 becomes -3.
            if (type == ParameterType::Int) value = std::round(value);
        }
        if (name.empty()) return reader.Fail(Reader::Join(path, "name"), "must not be empty");
        // Lookups return the first match, so a second parameter of the same name could never be
        // reached by name.
        if (controller.FindParameter(std::string_view(name)) >= 0) {
            return reader.Fail(Reader::Join(path, "name"),
                               "a parameter '" + name + "' already exists");
        }
        controller.AddParameter(name, type, value);
    }
    return true;
}

// Leaves the hashes of the states at 0; the caller fills them in once the whole list is read.
// Finding states by name already works here because it compares the names themselves.
bool ParseStates(Reader& reader, const Json& document, AnimatorController& controller) {
    const Json* states = reader.Array(document, "states", "", true);
    if (!states) return false;
    // With at least one state present, the default index 0 is valid when the file names no default
    // state.
    if (states->empty()) return reader.Fail("states", "needs at least one state");
    for (std::size_t i = 0; i < states->size(); ++i) {
        const std::string path = Reader::Index("states", i);
        const Json& entry = (*states)[i];
        AnimatorState state;
        std::string speedParameter;
        if (!reader.RequireObject(entry, path) ||
            !reader.String(entry, "name", path, state.name, true) ||
            !reader.String(entry, "clip", path, state.clipName, false) ||
            !reader.Number(entry, "speed", path, state.speed, false) ||
            !reader.String(entry, "speedParameter", path, speedParameter, false)) {
            return false;
        }
        if (state.name.empty()) return reader.Fail(Reader::Join(path, "name"), "must not be empty");
        if (controller.FindState(state.name) >= 0) {
            return reader.Fail(Reader::Join(path, "name"),
                               "a state '" + state.name + "' already exists");
        }
        if (!speedParameter.empty()) {
            state.speedParameter = controller.FindParameter(std::string_view(speedParameter));
            // The negative test has to come first: it keeps a missing parameter's -1 from being
            // used as an index.
            if (state.speedParameter < 0 ||
                controller.parameters[state.speedParameter].type != ParameterType::Float) {
                return reader.Fail(Reader::Join(path, "speedParameter"),
                                   "no float parameter '" + speedParameter + "'");
            }
        }
        controller.states.push_back(std::move(state));
    }
    return true;
}

// Appends to `transition.conditions`. A missing list succeeds and leaves it empty; whether that is
// allowed depends on the exit time and source state, which the caller checks.
bool ParseConditions(Reader& reader, const Json& entry, const std::string& path,
                     const AnimatorController& controller, AnimatorTransition& transition) {
    const Json* conditions = reader.Array(entry, "conditions", path, false);
    if (!conditions) return !reader.Failed();
    const std::string listPath = Reader::Join(path, "conditions");
    for (std::size_t i = 0; i < conditions->size(); ++i) {
        const std::string here = Reader::Index(listPath, i);
        const Json& item = (*conditions)[i];
        std::string parameter, modeName;
        TransitionCondition condition;
        if (!reader.RequireObject(item, here) ||
            !reader.String(item, "parameter", here, parameter, true) ||
            !reader.String(item, "mode", here, modeName, false) ||
            !reader.Number(item, "threshold", here, condition.threshold, false)) {
            return false;
        }
        condition.parameter = controller.FindParameter(std::string_view(parameter));
        if (condition.parameter < 0) {
            return reader.Fail(Reader::Join(here, "parameter"), "no parameter '" + parameter + "'");
        }
        // Without a "mode" the condition stays at If. The fit check below then rejects it for
        // floats and ints, so those need an explicit mode: {"parameter": "speed"} alone fails when
        // speed is a float. A left-out threshold stays 0, so "greater" alone means above 0.
        if (!modeName.empty() && !ModeFromName(modeName, condition.mode)) {
            return reader.Fail(Reader::Join(here, "mode"),
                               "must be if, ifNot, greater, less, equals or notEqual");
        }
        if (!ModeFits(controller.parameters[condition.parameter].type, condition.mode)) {
            return reader.Fail(Reader::Join(here, "mode"),
                               "does not fit the type of parameter '" + parameter + "'");
        }
        transition.conditions.push_back(condition);
    }
    return true;
}

// Keeps the transitions in file order. Both ends and all conditions are resolved to indices here,
// so a stored transition holds no names.
bool ParseTransitions(Reader& reader, const Json& document, AnimatorController& controller) {
    const Json* transitions = reader.Array(document, "transitions", "", false);
    if (!transitions) return !reader.Failed();
    for (std::size_t i = 0; i < transitions->size(); ++i) {
        const std::string path = Reader::Index("transitions", i);
        const Json& entry = (*transitions)[i];
        std::string from, to;
        AnimatorTransition transition;
        if (!reader.RequireObject(entry, path) || !reader.String(entry, "from", path, from, true) ||
            !reader.String(entry, "to", path, to, true) ||
            !reader.Bool(entry, "canTransitionToSelf", path, transition.canTransitionToSelf,
                         false)) {
            return false;
        }
        // "any" is tested before the state names, so a state called "any" can be a target but not
        // a source. FindState's -1 for a missing name equals ANY_STATE, so the check below must
        // reject it; otherwise a misspelt source would turn into a transition from every state.
        if (from == "any") {
            transition.from = AnimatorTransition::ANY_STATE;
        } else if ((transition.from = controller.FindState(from)) < 0) {
            return reader.Fail(Reader::Join(path, "from"), "no state '" + from + "'");
        }
        if ((transition.to = controller.FindState(to)) < 0) {
            return reader.Fail(Reader::Join(path, "to"), "no state '" + to + "'");
        }
        // The presence of the key switches the exit time on, not its value, so an exitTime of 0
        // counts. Values above 1 are accepted: 2 waits for two lengths of the clip.
        if (entry.contains("exitTime")) {
            transition.hasExitTime = true;
            if (!reader.Number(entry, "exitTime", path, transition.exitTime, true)) return false;
            if (transition.exitTime < 0.0f) {
                return reader.Fail(Reader::Join(path, "exitTime"), "must not be negative");
            }
        }
        // Has to precede the two checks below, which look at the filled condition list.
        if (!ParseConditions(reader, entry, path, controller, transition)) return false;
        if (transition.conditions.empty() && !transition.hasExitTime) {
            // It would fire every frame.
            return reader.Fail(path, "needs conditions or an exitTime");
        }
        // Catches what the previous check lets through: an any-state transition with only an exit
        // time.
        if (transition.from == AnimatorTransition::ANY_STATE && transition.conditions.empty()) {
            return reader.Fail(path, "a transition from any state needs conditions");
        }
        controller.transitions.push_back(std::move(transition));
    }
    return true;
}

}  // namespace

// Compares exact names in list order, so the first added wins if names repeat.
int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

// Tests both hashes of a state before moving to the next one. It relies on stored hashes: after a
// rename the old hash keeps matching until UpdateHashes runs.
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

// Works on the names, not the hashes, so it also finds parameters whose hash is not filled in yet.
int AnimatorController::FindParameter(std::string_view paramName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == paramName) return static_cast<int>(i);
    }
    return -1;
}

// Stores the default as given, without rounding or a duplicate check; callers pass whole numbers
// for ints and 0 or 1 for bools and triggers.
int AnimatorController::AddParameter(std::string paramName, ParameterType type,
                                     float defaultValue) {
    AnimatorParameter parameter;
    // The hash must be taken before the next line moves the name away.
    parameter.nameHash = HashName(paramName);
    parameter.name = std::move(paramName);
    parameter.type = type;
    parameter.defaultValue = defaultValue;
    parameters.push_back(std::move(parameter));
    return static_cast<int>(parameters.size()) - 1;
}

// Sets the clip directly and leaves `clipName` empty. The first state added gets index 0, which is
// also the initial `defaultState`.
int AnimatorController::AddState(std::string stateName,
                                 std::shared_ptr<const AnimationClip> stateClip, float stateSpeed) {
    AnimatorState state;
    state.name = std::move(stateName);
    state.clip = std::move(stateClip);
    state.speed = stateSpeed;
    states.push_back(std::move(state));
    // Runs after the push because it walks the list. The full-path hash uses the layer name of
    // this moment, so changing `layerName` later needs another UpdateHashes call.
    UpdateHashes();
    return static_cast<int>(states.size()) - 1;
}

// The indices are not checked; `fromState` may be ANY_STATE. The new transition has neither
// conditions nor an exit time, so the caller fills them in through the returned reference. Finish
// that before adding another transition: growing the vector can move its elements and leave the
// reference dangling.
AnimatorTransition& AnimatorController::AddTransition(int fromState, int toState) {
    AnimatorTransition transition;
    transition.from = fromState;
    transition.to = toState;
    transitions.push_back(std::move(transition));
    return transitions.back();
}

// Recomputes everything from the current names, so repeated calls are harmless. With layer "Base
// Layer", a state "die" gets the hashes of "die" and "Base Layer.die"; parameters carry no layer
// prefix.
void AnimatorController::UpdateHashes() {
    for (auto& parameter : parameters)
        parameter.nameHash = HashName(parameter.name);
    for (auto& state : states) {
        state.shortNameHash = HashName(state.name);
        state.fullPathHash = HashName(layerName + "." + state.name);
    }
}

std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            const std::string& source,
                                                            const std::string& defaultName,
                                                            std::string& error) {
    Reader reader(source);
    Json document;
    auto controller = std::make_shared<AnimatorController>();
    // Set before reading, so it remains when the document has no "name".
    controller->name = defaultName;
    std::string defaultState;
    // The chain stops at the first failing step, so later steps never run on half-read data.
    bool ok = reader.Parse(text, document) &&
              reader.String(document, "name", "", controller->name, false) &&
              reader.String(document, "layer", "", controller->layerName, false) &&
              reader.Bool(document, "writeDefaults", "", controller->writeDefaults, false) &&
              reader.String(document, "defaultState", "", defaultState, false) &&
              ParseParameters(reader, document, *controller) &&
              ParseStates(reader, document, *controller);
    if (ok) {
        // Needs both the layer name and the full state list, so it cannot move earlier.
        controller->UpdateHashes();
        // An empty name keeps index 0, the first state. On a failed lookup the index becomes -1,
        // but that controller is never returned.
        if (!defaultState.empty() &&
            (controller->defaultState = controller->FindState(defaultState)) < 0) {
            ok = reader.Fail("defaultState", "no state '" + defaultState + "'");
        }
    }
    ok = ok && ParseTransitions(reader, document, *controller);
    // Also asks the reader itself, so an error it recorded fails the parse even if every step
    // returned true.
    if (!ok || reader.Failed()) {
        error = reader.Error();
        return nullptr;
    }
    // Removes any message left in the caller's string by an earlier parse.
    error.clear();
    return controller;
}

}  // namespace engine
