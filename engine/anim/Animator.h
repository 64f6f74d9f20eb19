#pragma once
// Animator: runs an AnimatorController on its object. Each frame (step 7, after routines and
// before LateUpdate) the AnimationModule advances every enabled animator by the frame's scaled
// time (or real time in UnscaledTime mode) times its speed: transitions are taken, clip events
// fire in time order, once each, and the current state's curves are written.
//
// Clip events call handlers that components register by function name, best in Awake:
//
//   void Lamp::Awake() {
//       anim->AddEventHandler("SwitchOn", this, &Lamp::SwitchOn);
//       anim->AddEventHandler("SetLevel", this, &Lamp::SetLevel);  // takes the int
//   }
//
// A handler takes nothing, an int (or enum, or bool), a float, a string or the whole
// AnimationEvent. It lives as long as its owner object. Several handlers may share a name.
// A handler may set parameters, play states or deactivate objects; it must not destroy the
// animator at once (Destroy, which waits for the end of the frame, is fine).
//
// Disabling the animator (or deactivating its object) puts it back to the default state with
// default parameters unless keepStateOnDisable is set.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {

class Runtime;

enum class AnimatorUpdateMode {
    Normal = 0,        // scaled time: slow motion slows it, time scale 0 stops it
    UnscaledTime = 1,  // real time: interface animations that play during pauses
};

// A snapshot of the current state of layer 0.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // HashName("Base Layer.<name>")
    int shortNameHash = 0;  // HashName("<name>")
    // Valid while the animator keeps its controller.
    std::string_view name;
    // Time in the state over the clip's length: the whole part counts completed loops, and it
    // passes 1 at the end of a clip that plays once (and keeps growing).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of the clip at speed 1
    float speed = 1.0f;   // state speed times its speed parameter
    bool loop = false;

    // True for the short name or the full path ("die" or "Base Layer.die").
    bool IsName(std::string_view stateName) const;
};

class Animator : public Behaviour {
public:
    ~Animator() override;

    // Serialized fields.
    AssetName controller;  // from the AnimationLibrary
    float speed = 1.0f;    // playback speed of every state; negative counts as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // Uses this controller instead of the `controller` asset; starts in its default state.
    void SetController(std::shared_ptr<const AnimatorController> newController);
    const AnimatorController* Controller();

    // Parameters by hash (HashName of the name, computed once by the caller) or by name.
    // Unknown parameters are reported once and ignored. A trigger stays set until a transition
    // uses it or it is reset.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value);
    float GetFloat(int id);
    void SetBool(int id, bool value);
    bool GetBool(int id);
    void SetInteger(int id, int value);
    int GetInteger(int id);

    // Layer 0 only: the controllers have one layer. Other layers are reported and read empty.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex);

    // Jumps to a state by short-name or full-path hash (or name) at a normalised time; events
    // before that time do not fire. Unknown states are reported and ignored.
    void Play(int stateHash, float normalizedTime = 0.0f);
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    // Finds the curves' targets again (after children or components were added).
    void Rebind();

    // Advances by `deltaTime` seconds of this animator's clock, before speed. The animation
    // module calls it each frame; a zero or negative time changes nothing.
    void Advance(float deltaTime);

    // ---- Clip event handlers ----
    template <class Owner, class Class, class... Args>
    void AddEventHandler(std::string functionName, Owner* owner, void (Class::*method)(Args...));
    void AddEventHandler(std::string functionName, Object* owner,
                         std::function<void(const AnimationEvent&)> handler);
    void RemoveEventHandlers(const Object* owner);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& fields) override;

private:
    friend class AnimationModule;

    struct Handler {
        std::string functionName;
        Ref<Object> owner;
        std::function<void(const AnimationEvent&)> call;
    };
    struct Bound {
        PropertyBinding binding;
        float defaultFloat = 0.0f;
        std::string defaultText;
    };
    struct StateCurves {
        std::shared_ptr<const AnimationClip> clip;  // null: an empty one-second timeline
        std::vector<std::pair<const FloatCurve*, int>> floats;  // curve, index into bound_
        std::vector<std::pair<const TextCurve*, int>> texts;
        std::vector<bool> animates;  // per bound_ entry
    };
    enum class EventOutcome { Continue, StateChanged, Gone };

    template <class Arg>
    static auto EventArgument(const AnimationEvent& event);

    void EnsureInitialized();
    void ResetState();
    void EnterState(int state, double time);
    void Bind();
    int Parameter(int id, ParameterType type, const char* use);
    int Parameter(std::string_view name, ParameterType type, const char* use);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    bool ExitReached(int transition, int boundaryTransition) const;
    bool Applies(const AnimatorTransition& transition) const;
    int FindTransition(int boundaryTransition) const;
    int NextExitBoundary(double from, double to, double& boundary) const;
    double StateLength() const;
    bool StateLoops() const;
    double StateRate();
    EventOutcome FireEvents(double from, double to, bool includeFrom);
    EventOutcome Dispatch(const AnimationEvent& event);
    void Sample();
    void WarnOnce(const std::string& key, const std::string& message);
    std::string Where() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string triedController_;  // asset name last looked up
    bool initialized_ = false;
    bool needsBind_ = true;
    std::vector<float> values_;  // parameter values
    int state_ = -1;
    double time_ = 0.0;          // clip seconds since the state was entered
    bool entryPending_ = false;  // events at the entry time have not fired yet
    std::uint32_t serial_ = 0;   // changes whenever the state is entered anew

    std::vector<Bound> bound_;
    std::vector<StateCurves> stateCurves_;
    std::vector<std::unique_ptr<Handler>> handlers_;  // stable while a handler runs
    int dispatching_ = 0;
    std::vector<std::string> warned_;

    // Place in the animation module's list of enabled animators.
    std::int32_t moduleSlot_ = -1;
    Runtime* runtime_ = nullptr;
};

template <class Arg>
auto Animator::EventArgument(const AnimationEvent& event) {
    using T = std::remove_cvref_t<Arg>;
    if constexpr (std::is_same_v<T, AnimationEvent>) {
        return std::cref(event);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return std::cref(event.stringParameter);
    } else if constexpr (std::is_same_v<T, bool>) {
        return event.intParameter != 0;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(event.intParameter);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(event.intParameter);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(event.floatParameter);
    } else {
        static_assert(sizeof(T) == 0, "event handlers take int, float, string or AnimationEvent");
    }
}

template <class Owner, class Class, class... Args>
void Animator::AddEventHandler(std::string functionName, Owner* owner,
                               void (Class::*method)(Args...)) {
    static_assert(std::is_base_of_v<Class, Owner>, "the method must belong to the owner");
    static_assert(std::is_base_of_v<Object, Owner>, "handlers belong to objects or components");
    static_assert(sizeof...(Args) <= 1, "an event handler takes no argument or one");
    AddEventHandler(std::move(functionName), static_cast<Object*>(owner),
                    [owner, method](const AnimationEvent& event) {
                        (owner->*method)(EventArgument<Args>(event)...);
                    });
}

}  // namespace engine
