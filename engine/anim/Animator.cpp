/*
 * Runs a state machine over clips for one object: parameters and Play choose the state, Advance
 * moves its time, and Sample writes the pose. One Advance spends its delta in steps, each ending
 * at an exit time or at the end of the delta; events fire after a step and transitions are checked
 * before the next. Bind resolves curve targets and caches them per state until needsBind_ is set
 * again. Event handlers can change or destroy the animator, so serial_ goes up on each state entry
 * or reset, and Advance acts on the outcome that Dispatch reports.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimationModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// One Advance is cut at every exit time it crosses; these bound the work of a pathological
// controller (zero-length loops of transitions) while normal ones never get near them.
constexpr int MAX_STEPS_PER_ADVANCE = 64;
constexpr int MAX_TRANSITIONS_PER_ADVANCE = 16;
// A very short looping clip can wrap many times in one frame; only the latest loops fire.
constexpr long long MAX_EVENT_LOOPS = 256;
// Normalised-time slack when comparing against an exit time.
constexpr double EXIT_EPSILON = 1e-6;
// A state without a clip still has a timeline, so exit times and normalised time work.
constexpr double EMPTY_STATE_LENGTH = 1.0;

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    const int hash = HashName(stateName);
    return hash == shortNameHash || hash == fullPathHash;
}

Animator::~Animator() {
    // Returns at once when OnDisable has already left the list; otherwise it clears the slot, so
    // the module does not keep a pointer to a destroyed animator.
    AnimationModule::Unregister(*this);
}

void Animator::Fields(FieldVisitor& fields) {
    fields.Field("controller", controller);
    fields.Optional("speed", speed);
    fields.Optional("updateMode", updateMode);
    fields.Optional("keepStateOnDisable", keepStateOnDisable);
}

// ---- Lifecycle ----------------------------------------------------------------------------------

void Animator::Awake() {
    EnsureInitialized();
}

void Animator::OnEnable() {
    AnimationModule::Register(*this);
}

void Animator::OnDisable() {
    AnimationModule::Unregister(*this);
    if (!keepStateOnDisable) ResetState();
}

std::string Animator::Where() const {
    return gameObject ? gameObject->Path() : std::string("(animator)");
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
    // The key decides what counts as a repeat, not the message: a missing controller is reported
    // under one key by the parameter calls and by Play, so the first of them is the one logged.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    LogWarning("%s", message.c_str());
}

// Parameters may be set before Awake (another component's OnEnable can run first), so every
// entry point initializes on demand, once.
void Animator::EnsureInitialized() {
    // The asset is looked up again whenever its name changes while none is found, so code may
    // set `controller` after AddComponent has already woken the animator.
    if (!controller_ && !controller.name.empty() && controller.name != triedController_) {
        // Remembered before the lookup, so a missing asset is looked up and logged once per name,
        // not on each call.
        triedController_ = controller.name;
        controller_ = AnimationLibrary::Global().FindController(controller.name);
        if (controller_) {
            initialized_ = false;
            needsBind_ = true;
        } else {
            LogError("%s: Animator.controller: no animator controller named '%s'; it stays still",
                     Where().c_str(), controller.name.c_str());
        }
    }
    if (initialized_) return;
    initialized_ = true;
    ResetState();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> newController) {
    initialized_ = true;
    controller_ = std::move(newController);
    // Marked before ResetState, so that EnterState does not write defaults through bindings that
    // belong to the old controller. A null controller is accepted and leaves state_ at -1.
    needsBind_ = true;
    warned_.clear();
    ResetState();
}

const AnimatorController* Animator::Controller() {
    EnsureInitialized();
    return controller_.get();
}

void Animator::ResetState() {
    values_.clear();
    if (!controller_ || controller_->states.empty()) {
        state_ = -1;
        // Counts as a state change too, so a Dispatch in progress stops working through the old
        // clip.
        ++serial_;
        return;
    }
    // values_ runs parallel to the controller's parameters, so one index addresses both. Values of
    // every type are stored as floats, and a trigger starts unset whatever default the data gives.
    for (const auto& parameter : controller_->parameters)
        values_.push_back(parameter.type == ParameterType::Trigger ? 0.0f : parameter.defaultValue);
    const int count = static_cast<int>(controller_->states.size());
    EnterState(controller_->defaultState >= 0 && controller_->defaultState < count
                   ? controller_->defaultState
                   : 0,
               0.0);
}

void Animator::EnterState(int state, double time) {
    state_ = state;
    time_ = time;
    // FireEvents leaves out the start of its range, so an event at time 0 needs a separate call on
    // entry. A later start gets none: entering at 0.5 does not fire an event at 0.5.
    entryPending_ = time <= 0.0;
    ++serial_;
    // While a bind is due, bound_ may still describe another controller's targets, so nothing is
    // written through it.
    if (!controller_->writeDefaults || needsBind_ ||
        state >= static_cast<int>(stateCurves_.size())) {
        return;
    }
    const StateCurves& curves = stateCurves_[static_cast<std::size_t>(state)];
    for (std::size_t i = 0; i < bound_.size(); ++i) {
        // Sample writes just the curves of the current state, so a property that the last state
        // animated and this one does not would otherwise keep its last value.
        if (curves.animates[i]) continue;
        const Bound& bound = bound_[i];
        if (bound.binding.IsFloat()) {
            bound.binding.setFloat(bound.defaultFloat);
        } else {
            bound.binding.setText(bound.defaultText);
        }
    }
}

// ---- Binding ------------------------------------------------------------------------------------

void Animator::Rebind() {
    needsBind_ = true;
}

void Animator::Bind() {
    needsBind_ = false;
    bound_.clear();
    stateCurves_.clear();
    if (!controller_ || !gameObject) return;
    const std::string where = Where();
    std::map<std::string, int> byTarget;  // path + '\n' + property -> bound_ index or -1
    auto resolve = [&](const std::string& path, const std::string& property, bool wantFloat,
                       const AnimationClip& clip) {
        const std::string key = path + '\n' + property;
        // Curves from several states share one entry per target and property. A failure is cached
        // as -1 too, so it is warned about once per Bind, naming the first clip that used it.
        if (auto it = byTarget.find(key); it != byTarget.end()) return it->second;
        int index = -1;
        GameObject* target = path.empty() ? gameObject : gameObject->FindChild(path);
        PropertyBinding binding;
        if (!target) {
            LogWarning("%s: clip '%s' animates '%s', which is not a child of the animator's object",
                       where.c_str(), clip.name.c_str(), path.c_str());
        } else if (!AnimatedProperties::Bind(*target, property, binding)) {
            LogWarning("%s: clip '%s': nothing on '%s' has the property '%s'", where.c_str(),
                       clip.name.c_str(), path.empty() ? "(self)" : path.c_str(), property.c_str());
        } else if (binding.IsFloat() != wantFloat) {
            LogWarning("%s: clip '%s': '%s' on '%s' takes %s, not %s", where.c_str(),
                       clip.name.c_str(), property.c_str(), path.empty() ? "(self)" : path.c_str(),
                       binding.IsFloat() ? "numbers" : "names", wantFloat ? "numbers" : "names");
        } else {
            Bound bound;
            if (binding.IsFloat()) {
                // The default is whatever the target holds at bind time, so a later Bind takes the
                // values in place then.
                bound.defaultFloat = binding.getFloat ? binding.getFloat() : 0.0f;
            } else if (binding.getText) {
                bound.defaultText = binding.getText();
            }
            bound.binding = std::move(binding);
            index = static_cast<int>(bound_.size());
            bound_.push_back(std::move(bound));
        }
        byTarget.emplace(key, index);
        return index;
    };

    stateCurves_.resize(controller_->states.size());
    for (std::size_t s = 0; s < controller_->states.size(); ++s) {
        const AnimatorState& state = controller_->states[s];
        StateCurves& curves = stateCurves_[s];
        // The stored shared_ptr keeps the clip alive even if the library replaces it; the curve
        // pointers collected below point into that clip.
        curves.clip = state.clip;
        if (!curves.clip && !state.clipName.empty()) {
            curves.clip = AnimationLibrary::Global().FindClip(state.clipName);
            if (!curves.clip) {
                LogError("%s: state '%s' of controller '%s' plays clip '%s', which is not loaded",
                         where.c_str(), state.name.c_str(), controller_->name.c_str(),
                         state.clipName.c_str());
            }
        }
        if (!curves.clip) continue;
        for (const auto& curve : curves.clip->floatCurves) {
            const int index = resolve(curve.path, curve.property, true, *curves.clip);
            if (index >= 0) curves.floats.emplace_back(&curve, index);
        }
        for (const auto& curve : curves.clip->textCurves) {
            const int index = resolve(curve.path, curve.property, false, *curves.clip);
            if (index >= 0) curves.texts.emplace_back(&curve, index);
        }
    }
    // A second pass is needed because bound_ reaches its full size after the last state is
    // resolved, and each flag list must cover all of it for EnterState.
    for (auto& curves : stateCurves_) {
        curves.animates.assign(bound_.size(), false);
        for (const auto& [curve, index] : curves.floats)
            curves.animates[static_cast<std::size_t>(index)] = true;
        for (const auto& [curve, index] : curves.texts)
            curves.animates[static_cast<std::size_t>(index)] = true;
    }
}

// ---- Parameters ---------------------------------------------------------------------------------

namespace {
const char* TypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Trigger:
            return "trigger";
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
    }
    return "?";
}
}  // namespace

// Shared gate for the parameter calls: returns the index into values_, or -1 after a warning when
// there is no controller, no such parameter or one of another type. A setter then does nothing and
// a getter returns 0 or false. `use` is the call's name for the warning.
int Animator::Parameter(int id, ParameterType type, const char* use) {
    EnsureInitialized();
    if (!controller_) {
        WarnOnce("controller", Where() + ": the animator has no controller; " + use + " ignored");
        return -1;
    }
    const int index = controller_->FindParameter(id);
    if (index < 0) {
        WarnOnce("hash:" + std::to_string(id), Where() + ": controller '" + controller_->name +
                                                   "' has no parameter with hash " +
                                                   std::to_string(id) + "; " + use + " ignored");
        return -1;
    }
    const AnimatorParameter& parameter = controller_->parameters[static_cast<std::size_t>(index)];
    if (parameter.type != type) {
        WarnOnce("type:" + parameter.name, Where() + ": parameter '" + parameter.name + "' is a " +
                                               TypeName(parameter.type) + ", not a " +
                                               TypeName(type) + "; " + use + " ignored");
        return -1;
    }
    return index;
}

int Animator::Parameter(std::string_view name, ParameterType type, const char* use) {
    EnsureInitialized();
    // Checked by name first so the warning can show the name, as the overload below sees just the
    // hash. Without a controller this test is skipped and that overload reports it.
    if (controller_ && controller_->FindParameter(name) < 0) {
        WarnOnce("name:" + std::string(name), Where() + ": controller '" + controller_->name +
                                                  "' has no parameter '" + std::string(name) +
                                                  "'; " + use + " ignored");
        return -1;
    }
    return Parameter(HashName(name), type, use);
}

void Animator::SetTrigger(int id) {
    if (int p = Parameter(id, ParameterType::Trigger, "SetTrigger"); p >= 0) values_[p] = 1.0f;
}
void Animator::SetTrigger(std::string_view name) {
    if (int p = Parameter(name, ParameterType::Trigger, "SetTrigger"); p >= 0) values_[p] = 1.0f;
}
void Animator::ResetTrigger(int id) {
    if (int p = Parameter(id, ParameterType::Trigger, "ResetTrigger"); p >= 0) values_[p] = 0.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int p = Parameter(name, ParameterType::Trigger, "ResetTrigger"); p >= 0) values_[p] = 0.0f;
}

void Animator::SetFloat(int id, float value) {
    const int p = Parameter(id, ParameterType::Float, "SetFloat");
    if (p < 0) return;
    // A NaN would make Greater, Less and Equals fail but NotEqual hold, so such values are refused
    // and the old one stays.
    if (!std::isfinite(value)) {
        WarnOnce("nan:" + std::to_string(id), Where() +
                                                  ": SetFloat with a value that is not a "
                                                  "finite number ignored");
        return;
    }
    values_[p] = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    // The first check gives a warning by name; the hash overload then stores the value, which
    // keeps the finite test in one place.
    if (Parameter(name, ParameterType::Float, "SetFloat") >= 0) SetFloat(HashName(name), value);
}
float Animator::GetFloat(int id) {
    const int p = Parameter(id, ParameterType::Float, "GetFloat");
    return p < 0 ? 0.0f : values_[p];
}
void Animator::SetBool(int id, bool value) {
    if (int p = Parameter(id, ParameterType::Bool, "SetBool"); p >= 0)
        values_[p] = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(int id) {
    const int p = Parameter(id, ParameterType::Bool, "GetBool");
    return p >= 0 && values_[p] != 0.0f;
}
void Animator::SetInteger(int id, int value) {
    if (int p = Parameter(id, ParameterType::Int, "SetInteger"); p >= 0)
        values_[p] = static_cast<float>(value);
}
int Animator::GetInteger(int id) {
    const int p = Parameter(id, ParameterType::Int, "GetInteger");
    return p < 0 ? 0 : static_cast<int>(values_[p]);
}

// ---- State queries ------------------------------------------------------------------------------

double Animator::StateLength() const {
    if (state_ < 0) return EMPTY_STATE_LENGTH;
    const AnimationClip* clip = nullptr;
    if (!needsBind_ && state_ < static_cast<int>(stateCurves_.size())) {
        clip = stateCurves_[static_cast<std::size_t>(state_)].clip.get();
    } else {
        const AnimatorState& state = controller_->states[static_cast<std::size_t>(state_)];
        clip = state.clip ? state.clip.get()
                          : AnimationLibrary::Global().FindClip(state.clipName).get();
    }
    // The lower limit keeps divisions by this length defined: a clip of length 0 counts as 1/60
    // second. A state without a clip counts as 1 second.
    return clip ? std::max<double>(clip->length, AnimationClip::MIN_LENGTH) : EMPTY_STATE_LENGTH;
}

bool Animator::StateLoops() const {
    if (state_ < 0) return false;
    if (!needsBind_ && state_ < static_cast<int>(stateCurves_.size())) {
        const auto& clip = stateCurves_[static_cast<std::size_t>(state_)].clip;
        // A state without a clip does not loop, so its exit times are met once and stay met.
        return clip && clip->loop;
    }
    const AnimatorState& state = controller_->states[static_cast<std::size_t>(state_)];
    auto clip = state.clip ? state.clip : AnimationLibrary::Global().FindClip(state.clipName);
    return clip && clip->loop;
}

double Animator::StateRate() {
    const AnimatorState& state = controller_->states[static_cast<std::size_t>(state_)];
    // The factors multiply: animator speed 2, state speed 0.5 and a parameter at 3 give 3 clip
    // seconds per second. A speedParameter of -1 leaves its factor out.
    double rate = static_cast<double>(speed) * state.speed;
    if (state.speedParameter >= 0 && state.speedParameter < static_cast<int>(values_.size())) {
        rate *= values_[static_cast<std::size_t>(state.speedParameter)];
    }
    if (!std::isfinite(rate)) return 0.0;
    if (rate < 0.0) {
        WarnOnce("negative", Where() + ": state '" + state.name +
                                 "' has a negative speed; it stands still (clips do not play "
                                 "backwards)");
        return 0.0;
    }
    return rate;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) {
    EnsureInitialized();
    AnimatorStateInfo info;
    if (layerIndex != 0) {
        WarnOnce("layer", Where() + ": animators have one layer; layer " +
                              std::to_string(layerIndex) + " reads empty");
        return info;
    }
    if (!controller_ || state_ < 0) return info;
    const AnimatorState& state = controller_->states[static_cast<std::size_t>(state_)];
    const double length = StateLength();
    info.fullPathHash = state.fullPathHash;
    info.shortNameHash = state.shortNameHash;
    info.name = state.name;
    info.length = static_cast<float>(length);
    // Not wrapped: 5 seconds into a looping 2-second clip reads 2.5, two whole loops and a half.
    info.normalizedTime = static_cast<float>(time_ / length);
    info.speed = state.speed;
    if (state.speedParameter >= 0 && state.speedParameter < static_cast<int>(values_.size())) {
        info.speed *= values_[static_cast<std::size_t>(state.speedParameter)];
    }
    info.loop = StateLoops();
    return info;
}

void Animator::Play(int stateHash, float normalizedTime) {
    EnsureInitialized();
    if (!controller_) {
        WarnOnce("controller", Where() + ": the animator has no controller; Play ignored");
        return;
    }
    const int state = controller_->FindStateByHash(stateHash);
    if (state < 0) {
        WarnOnce("state:" + std::to_string(stateHash),
                 Where() + ": controller '" + controller_->name + "' has no state with hash " +
                     std::to_string(stateHash) + "; Play ignored");
        return;
    }
    // A NaN, infinite or negative start counts as 0. A start above 1 is allowed and lands in a
    // later loop, or past the end of a clip that does not loop.
    const double start = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    state_ = state;  // so StateLength reads the new state's clip
    // The start is a fraction of the clip: 0.5 in a 2-second clip enters at 1 second. Playing the
    // current state restarts it, and the pose follows when Advance next samples.
    EnterState(state, start * StateLength());
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureInitialized();
    if (controller_ && controller_->FindState(stateName) < 0 &&
        controller_->FindStateByHash(HashName(stateName)) < 0) {
        WarnOnce("state:" + std::string(stateName), Where() + ": controller '" + controller_->name +
                                                        "' has no state '" +
                                                        std::string(stateName) + "'; Play ignored");
        return;
    }
    Play(HashName(stateName), normalizedTime);
}

// ---- Transitions --------------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    // The conditions must all hold, and an empty list does. A parameter index outside values_
    // blocks the transition, which is what lets Advance index the parameters of a chosen one
    // without a check.
    for (const auto& condition : transition.conditions) {
        if (condition.parameter < 0 || condition.parameter >= static_cast<int>(values_.size())) {
            return false;
        }
        const float value = values_[static_cast<std::size_t>(condition.parameter)];
        bool holds = false;
        switch (condition.mode) {
            case ConditionMode::If:
                holds = value != 0.0f;
                break;
            case ConditionMode::IfNot:
                holds = value == 0.0f;
                break;
            case ConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case ConditionMode::Less:
                holds = value < condition.threshold;
                break;
            case ConditionMode::Equals:
                holds = value == condition.threshold;
                break;
            case ConditionMode::NotEqual:
                holds = value != condition.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::Applies(const AnimatorTransition& transition) const {
    if (transition.from == AnimatorTransition::ANY_STATE) {
        // Without this test, a lasting condition such as a bool would restart the target state on
        // each check.
        return transition.canTransitionToSelf || transition.to != state_;
    }
    return transition.from == state_;
}

// An exit time below 1 on a looping state repeats every loop and is only met exactly at that
// point (the step that reaches it says so through `boundaryTransition`); any other exit time
// is met from that point on.
bool Animator::ExitReached(int transition, int boundaryTransition) const {
    if (transition == boundaryTransition) return true;
    const AnimatorTransition& t = controller_->transitions[static_cast<std::size_t>(transition)];
    // On a looping state, exit time 0 is met on entry as well, because NextExitBoundary searches
    // after the current time and would first find it one loop later.
    if (StateLoops() && t.exitTime < 1.0f) return t.exitTime == 0.0f && time_ == 0.0;
    return time_ / StateLength() + EXIT_EPSILON >= t.exitTime;
}

int Animator::FindTransition(int boundaryTransition) const {
    const auto& transitions = controller_->transitions;
    // Transitions from any state come first, then the current state's, each in data order.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            // Pass 0 takes the ANY_STATE transitions and pass 1 the rest. The boundary transition
            // has no priority of its own: one that comes earlier in this order and holds wins.
            if ((t.from == AnimatorTransition::ANY_STATE) != (pass == 0) || !Applies(t)) continue;
            if (!ConditionsHold(t)) continue;
            if (t.hasExitTime && !ExitReached(static_cast<int>(i), boundaryTransition)) continue;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The first exit time in (from, to] of a transition whose conditions hold now.
int Animator::NextExitBoundary(double from, double to, double& boundary) const {
    const double length = StateLength();
    const bool loops = StateLoops();
    int best = -1;
    const auto& transitions = controller_->transitions;
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (!t.hasExitTime || !Applies(t) || !ConditionsHold(t)) continue;
        double at;
        if (loops && t.exitTime < 1.0f) {
            // The next repeat after `from`. With length 2 and exit time 0.25, from = 1 gives
            // (floor(0.25) + 1.25) * 2 = 2.5, and from = 2.5 gives (floor(1) + 1.25) * 2 = 4.5.
            at = (std::floor(from / length - t.exitTime) + 1.0 + t.exitTime) * length;
            if (at <= from) at += length;
        } else {
            at = t.exitTime * length;
            if (at <= from) continue;
        }
        // The strict comparison gives a tie to the transition that comes first in the data.
        // `boundary` is left untouched when none qualifies.
        if (at <= to && (best < 0 || at < boundary)) {
            best = static_cast<int>(i);
            boundary = at;
        }
    }
    return best;
}

// ---- Advancing ----------------------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
    EnsureInitialized();
    if (!controller_ || state_ < 0) return;
    if (needsBind_) Bind();
    // Written this way so that a NaN is refused as well as zero and negative deltas. With nothing
    // to play, no transition is taken and no pose written, though a due bind has been done.
    if (!(deltaTime > 0.0f)) return;

    double budget = deltaTime;  // seconds of this animator's clock still to play
    int boundary = -1;          // transition whose exit time the last step stopped at
    int transitionsTaken = 0;
    for (int step = 0; step < MAX_STEPS_PER_ADVANCE; ++step) {
        if (needsBind_) Bind();  // a handler swapped the controller
        if (state_ < 0) return;
        if (entryPending_) {
            // Cleared before the call because a handler may enter a state and set it again.
            entryPending_ = false;
            const EventOutcome outcome = FireEvents(time_, time_, true);
            // No member may be touched after Gone, as the animator may no longer exist; the pose
            // is skipped too.
            if (outcome == EventOutcome::Gone) return;
            if (outcome == EventOutcome::StateChanged) continue;
        }
        if (transitionsTaken < MAX_TRANSITIONS_PER_ADVANCE) {
            const int t = FindTransition(boundary);
            if (t >= 0) {
                ++transitionsTaken;
                const AnimatorTransition& transition =
                    controller_->transitions[static_cast<std::size_t>(t)];
                // A taken transition uses up the triggers it tested, while other set triggers
                // wait. ConditionsHold has already checked these indices against values_, which
                // has one entry per parameter.
                for (const auto& condition : transition.conditions) {
                    if (controller_->parameters[static_cast<std::size_t>(condition.parameter)]
                            .type == ParameterType::Trigger) {
                        values_[static_cast<std::size_t>(condition.parameter)] = 0.0f;
                    }
                }
                boundary = -1;
                // The rest of the budget is kept, so the new state plays on from 0 within the same
                // frame.
                EnterState(transition.to, 0.0);
                continue;
            }
        } else if (FindTransition(boundary) >= 0) {
            WarnOnce("loop", Where() + ": controller '" + controller_->name + "' took " +
                                 std::to_string(MAX_TRANSITIONS_PER_ADVANCE) +
                                 " transitions in one frame; its conditions go round in a "
                                 "circle");
        }
        boundary = -1;
        // Tested after the transitions, so an exit time reached exactly at the end of the budget
        // is still acted on in this frame.
        if (budget <= 0.0) break;
        const double rate = StateRate();
        // A state at rate 0 gets no further than this, but its transitions were checked above, so
        // it can still be left.
        if (rate <= 0.0) break;
        const double target = time_ + budget * rate;
        double at = target;
        const int next = transitionsTaken < MAX_TRANSITIONS_PER_ADVANCE
                             ? NextExitBoundary(time_, target, at)
                             : -1;
        const double from = time_;
        const double to = next >= 0 ? at : target;
        // Clip time is turned back into animator time. At rate 2 with 0.1 seconds left and time_
        // at 0.9, the target is 1.1; an exit at 1.0 costs 0.1 / 2 = 0.05 and leaves 0.05.
        budget = next >= 0 ? std::max(0.0, budget - (to - from) / rate) : 0.0;
        // Moved before the events fire, so a handler that asks for the state info sees the time at
        // the end of this step.
        time_ = to;
        const EventOutcome outcome = FireEvents(from, to, false);
        if (outcome == EventOutcome::Gone) return;
        if (outcome == EventOutcome::StateChanged) continue;
        // The next step hands this to FindTransition, where it counts as reached without comparing
        // rounded times.
        boundary = next;
    }
    // One pose per Advance: states passed through on the way are not sampled.
    Sample();
}

Animator::EventOutcome Animator::FireEvents(double from, double to, bool includeFrom) {
    if (state_ < 0 || state_ >= static_cast<int>(stateCurves_.size())) {
        return EventOutcome::Continue;
    }
    // Held here: a handler may swap the controller, which would let the clip go.
    const std::shared_ptr<const AnimationClip> clip =
        stateCurves_[static_cast<std::size_t>(state_)].clip;
    if (!clip || clip->events.empty()) return EventOutcome::Continue;
    // The range is open at `from`, so that an event on the border of two steps fires once, in the
    // step that reaches it.
    auto due = [&](double at) { return at <= to && (at > from || (includeFrom && at == from)); };
    if (!clip->loop) {
        for (const auto& event : clip->events) {
            if (event.time > to) break;
            if (!due(event.time)) continue;
            const EventOutcome outcome = Dispatch(event);
            if (outcome != EventOutcome::Continue) return outcome;
        }
        return EventOutcome::Continue;
    }
    const double length = std::max<double>(clip->length, AnimationClip::MIN_LENGTH);
    // Loop k starts at k * length. With length 1, from 0.9 and to 2.1, loops 0 to 2 are visited;
    // an event at 0.5 fires at 1.5, while its repeats at 0.5 and 2.5 fall outside the range.
    const auto last = static_cast<long long>(std::floor(to / length));
    const auto first =
        std::max(static_cast<long long>(std::floor(from / length)), last - MAX_EVENT_LOOPS);
    for (long long loop = first; loop <= last; ++loop) {
        for (const auto& event : clip->events) {
            const double at = static_cast<double>(loop) * length + event.time;
            if (at > to) break;
            if (!due(at)) continue;
            const EventOutcome outcome = Dispatch(event);
            if (outcome != EventOutcome::Continue) return outcome;
        }
    }
    return EventOutcome::Continue;
}

Animator::EventOutcome Animator::Dispatch(const AnimationEvent& event) {
    const Ref<Animator> self(this);
    const std::uint32_t serial = serial_;
    bool handled = false;
    ++dispatching_;
    // Indexed, with the size read again each time, because a handler may add handlers. The list
    // holds pointers, so the Handler reference stays valid when it grows, and dispatching_ stops
    // removals from erasing entries during the loop.
    for (std::size_t i = 0; i < handlers_.size(); ++i) {
        Handler& handler = *handlers_[i];
        if (handler.functionName != event.functionName || !handler.owner.Get()) continue;
        handled = true;
        handler.call(event);
        if (!self.Get()) return EventOutcome::Gone;  // destroyed at once: touch nothing
        if (!IsActiveAndEnabled()) {
            --dispatching_;
            return EventOutcome::Gone;
        }
        // A state was entered or reset, so the events still due belong to a stretch of time that
        // no longer counts. Later handlers of this same event are skipped too.
        if (serial_ != serial) {
            --dispatching_;
            return EventOutcome::StateChanged;
        }
    }
    --dispatching_;
    if (!handled) {
        WarnOnce("event:" + event.functionName,
                 Where() + ": no handler for clip event '" + event.functionName + "'");
    }
    return EventOutcome::Continue;
}

void Animator::Sample() {
    if (state_ < 0 || state_ >= static_cast<int>(stateCurves_.size())) return;
    const StateCurves& curves = stateCurves_[static_cast<std::size_t>(state_)];
    if (!curves.clip) return;
    const double length = std::max<double>(curves.clip->length, AnimationClip::MIN_LENGTH);
    // A looping clip wraps, so 2.5 seconds into a 1-second clip samples at 0.5, and an exact loop
    // end shows the start. Other clips hold their end pose.
    const auto at =
        static_cast<float>(curves.clip->loop ? std::fmod(time_, length) : std::min(time_, length));
    for (const auto& [curve, index] : curves.floats)
        bound_[static_cast<std::size_t>(index)].binding.setFloat(curve->Evaluate(at));
    for (const auto& [curve, index] : curves.texts)
        bound_[static_cast<std::size_t>(index)].binding.setText(curve->Evaluate(at));
}

// ---- Event handlers -----------------------------------------------------------------------------

void Animator::AddEventHandler(std::string functionName, Object* owner,
                               std::function<void(const AnimationEvent&)> handler) {
    if (!owner || !handler) return;
    // Entries whose owner is gone are swept out on adding, unless a dispatch is walking the list.
    if (dispatching_ == 0) {
        std::erase_if(handlers_, [](const auto& h) { return !h->owner.Get(); });
    }
    auto entry = std::make_unique<Handler>();
    entry->functionName = std::move(functionName);
    entry->owner = owner;
    entry->call = std::move(handler);
    handlers_.push_back(std::move(entry));
}

void Animator::RemoveEventHandlers(const Object* owner) {
    for (auto& handler : handlers_) {
        // Emptying the owner makes Dispatch skip the entry at once, even while a running dispatch
        // keeps it from being erased. The next add or removal outside a dispatch erases it.
        if (handler->owner.Get() == owner) handler->owner.Reset();
    }
    if (dispatching_ == 0) {
        std::erase_if(handlers_, [](const auto& h) { return !h->owner.Get(); });
    }
}

}  // namespace engine
