#pragma once
// AnimatorController: the state machine an Animator runs, as data. One layer of states, each
// playing one clip; transitions between them on parameter conditions, at an exit time, or from
// any state. Transitions are instant (no cross-fade). Shared, read-only, by every animator that
// uses it; per-animator values (parameters, current state) live in the Animator.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

enum class ParameterType { Trigger, Float, Int, Bool };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;  // HashName(name)
    ParameterType type = ParameterType::Trigger;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1; ints: whole numbers
};

struct AnimatorState {
    std::string name;
    int shortNameHash = 0;  // HashName(name)
    int fullPathHash = 0;   // HashName(layer name + "." + name)
    // The clip by asset name; the animator resolves it through the AnimationLibrary unless
    // `clip` is already set. A state without a clip runs on an empty one-second timeline.
    std::string clipName;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    int speedParameter = -1;  // index of a float parameter multiplying the speed, or -1
};

enum class ConditionMode {
    If,        // trigger set, or bool true
    IfNot,     // bool false
    Greater,   // float or int above threshold
    Less,      // float or int below threshold
    Equals,    // int equal to threshold
    NotEqual,  // int not equal to threshold
};

struct TransitionCondition {
    int parameter = 0;  // index into parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    int from = ANY_STATE;  // state index, or ANY_STATE
    int to = 0;
    std::vector<TransitionCondition> conditions;  // all must hold
    // With an exit time the transition waits until the state's normalised time reaches it
    // (below 1 on a looping state: at that point of every loop).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Any-state transitions may restart the state they lead to.
    bool canTransitionToSelf = true;
};

class AnimatorController {
public:
    std::string name;
    std::string layerName = "Base Layer";
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // any-state ones are tried first
    int defaultState = 0;
    // On entering a state, properties that its clip does not animate go back to the values
    // they had when the animator bound them.
    bool writeDefaults = true;

    int FindState(std::string_view stateName) const;  // -1 when absent
    int FindStateByHash(int hash) const;              // short or full-path hash; -1 when absent
    int FindParameter(int nameHash) const;            // -1 when absent
    int FindParameter(std::string_view paramName) const;

    // Helpers for building controllers in code; hashes are filled in. Returns the index.
    int AddParameter(std::string paramName, ParameterType type, float defaultValue = 0.0f);
    int AddState(std::string stateName, std::shared_ptr<const AnimationClip> stateClip,
                 float stateSpeed = 1.0f);
    AnimatorTransition& AddTransition(int fromState, int toState);
    // Fills in the hashes of every state and parameter (after editing names by hand).
    void UpdateHashes();
};

// Parses one controller. On failure returns nullptr and sets `error` to one line naming
// `source` and the field. Format:
//   {"name": "lamp", "defaultState": "idle", "writeDefaults": true,
//    "parameters": [{"name": "glow", "type": "trigger"},
//                   {"name": "speed", "type": "float", "default": 1}],
//    "states": [{"name": "idle", "clip": "lamp_idle", "speed": 1,
//                "speedParameter": "speed"}],
//    "transitions": [
//       {"from": "any", "to": "glow", "conditions": [{"parameter": "glow"}]},
//       {"from": "glow", "to": "idle", "exitTime": 1},
//       {"from": "a", "to": "b", "conditions": [{"parameter": "speed", "mode": "greater",
//                                                  "threshold": 0.5}]}]}
// Condition modes: "if" (default; triggers and true bools), "ifNot", "greater", "less",
// "equals", "notEqual". A transition needs conditions, an exit time or both.
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text,
                                                            const std::string& source,
                                                            const std::string& defaultName,
                                                            std::string& error);

}  // namespace engine
