/*
 * Steps animators through frames of known length and checks the state they are in, the properties
 * they wrote and the clip events they fired. A test first makes an AnimRuntime, which clears the
 * global animation library, then builds objects and a controller, and only then runs frames;
 * animators advance inside those frames. Listener and Meddler are behaviours that register
 * handlers on the Animator beside them and record the calls, so order and count can be compared as
 * text. Frame lengths are chosen so that key, event and exit times fall at known places within a
 * frame.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/core/Hash.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace animtest;
using engine::Animator;
using engine::GameObject;
using engine::HashName;

namespace {

// A moon-like prop: it idles in a loop, grows once when triggered, rests, and idles again.
constexpr const char* IDLE_CLIP = R"({"name": "idle", "loop": true, "length": 0.5,
    "curves": [{"path": "Ring", "property": "position.y", "keys": [[0, 0], [0.5, 1]]}],
    "events": [{"time": 0.25, "function": "Tick"}]})";
// The event at 0 fires on entering the state and the one at 1 on reaching its end. Two events
// share 0.5 s, and the tests expect them in the order listed here: Amount, then Count.
constexpr const char* GROW_CLIP = R"({"name": "grow", "length": 1,
    "curves": [{"path": "Ring", "property": "scale.x", "keys": [[0, 0], [1, 2]]}],
    "events": [{"time": 0, "function": "Said", "string": "start"},
               {"time": 0.25, "function": "Count", "int": 1},
               {"time": 0.5, "function": "Amount", "float": 0.5},
               {"time": 0.5, "function": "Count", "int": 2},
               {"time": 1, "function": "End"}]})";
// It has no curves, so whatever grow animated returns to its bound value here. The event at 0
// marks the moment of entry.
constexpr const char* REST_CLIP = R"({"name": "rest", "length": 2,
    "events": [{"time": 0, "function": "Said", "string": "rest"}]})";
// Exit times are in clip lengths, not seconds: 1 means 1 s for grow but 2 s for rest. The
// transition from any state would also apply within grow itself, and canTransitionToSelf false
// keeps a trigger set there from restarting it. Only idle is scaled by "speed".
constexpr const char* MOON_CONTROLLER = R"({"name": "moon", "defaultState": "idle",
    "parameters": [{"name": "grow", "type": "trigger"},
                   {"name": "speed", "type": "float", "default": 1}],
    "states": [{"name": "idle", "clip": "idle", "speedParameter": "speed"},
               {"name": "grow", "clip": "grow"},
               {"name": "rest", "clip": "rest"}],
    "transitions": [{"from": "any", "to": "grow", "conditions": [{"parameter": "grow"}],
                     "canTransitionToSelf": false},
                    {"from": "grow", "to": "rest", "exitTime": 1},
                    {"from": "rest", "to": "idle", "exitTime": 1}]})";

// Writes every clip event it receives into `calls`, one word each.
class Listener : public engine::Behaviour {
public:
    // Public, so a test can also count the calls or clear them without reading them.
    std::vector<std::string> calls;

    // The Animator must already be on the object, as the pointer is used unchecked. The handler's
    // parameter type decides which value of the event it receives: a string, an int, a float or
    // nothing.
    void Awake() override {
        auto* anim = GetComponent<Animator>();
        anim->AddEventHandler("Said", this, &Listener::Said);
        anim->AddEventHandler("Count", this, &Listener::Count);
        anim->AddEventHandler("Amount", this, &Listener::Amount);
        anim->AddEventHandler("End", this, &Listener::End);
        anim->AddEventHandler("Tick", this, &Listener::Tick);
    }
    void Said(const std::string& what) { calls.push_back("Said:" + what); }
    void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
    // Formatted with %g so that 0.5 reads "Amount:0.5"; std::to_string would give
    // "Amount:0.500000".
    void Amount(float value) {
        char text[32];
        std::snprintf(text, sizeof text, "Amount:%g", value);
        calls.push_back(text);
    }
    void End() { calls.push_back("End"); }
    void Tick() { calls.push_back("Tick"); }

    // The calls since the last Take, joined by spaces.
    std::string Take() {
        // The separator goes in front of a word only once something is there, so two calls give
        // "End Said:rest" and no calls give an empty string.
        std::string out;
        for (const auto& call : calls)
            out += (out.empty() ? "" : " ") + call;
        // Emptied here so that the next Take covers only the frames after this one.
        calls.clear();
        return out;
    }
};

// Plain pointers that own nothing. The objects live in the fixture's runtime, so a Moon must not
// be used once its fixture is gone.
struct Moon {
    GameObject* object;
    GameObject* ring;
    Animator* anim;
    Listener* listener;
};

// Needs a living AnimRuntime. The child must be called "Ring", since the curves find it by that
// path. The Listener goes on after the Animator because its Awake looks the Animator up.
Moon MakeMoon() {
    auto& library = engine::AnimationLibrary::Global();
    library.AddClip(Clip(IDLE_CLIP));
    library.AddClip(Clip(GROW_CLIP));
    library.AddClip(Clip(REST_CLIP));
    Moon moon;
    moon.object = GameObject::Create("Moon");
    moon.ring = GameObject::Create("Ring", moon.object->transform);
    moon.anim = moon.object->AddComponent<Animator>();
    moon.anim->SetController(Controller(MOON_CONTROLLER));
    moon.listener = moon.object->AddComponent<Listener>();
    return moon;
}

::testing::AssertionResult InState(Animator& anim, const std::string& name, float normalized) {
    // Checks one state through each way of naming it: the short name and the one prefixed with
    // "Base Layer.", as text and as hashes. The normalised time is in clip lengths and is not
    // wrapped, so a looping state in its third round is expected at 2 or more.
    const engine::AnimatorStateInfo info = anim.GetCurrentAnimatorStateInfo(0);
    const bool matches = info.name == name && info.shortNameHash == HashName(name) &&
                         info.fullPathHash == HashName("Base Layer." + name) && info.IsName(name) &&
                         info.IsName("Base Layer." + name) &&
                         std::abs(info.normalizedTime - normalized) < 1e-4f;
    // On a mismatch the message gives the actual name, time and hashes, which a plain bool would
    // lose.
    if (matches) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected state " << name << " at " << normalized << ", got " << info.name << " at "
           << info.normalizedTime << " (hashes " << info.shortNameHash << ", " << info.fullPathHash
           << ")";
}

}  // namespace

TEST(Animator, TriggerAndExitTimesWalkTheStatesAndStateInfoNamesThem) {
    AnimRuntime fixture;
    Moon moon = MakeMoon();
    const float dt = 0.125f;  // exact in binary, so exit times land on frame ends
    fixture.Frames(1, dt);
    EXPECT_TRUE(InState(*moon.anim, "idle", 0.25f));
    // The ring rises from 0 to 1 in 0.5 s, so after 0.125 s it is at 0.25.
    EXPECT_FLOAT_EQ(moon.ring->transform->LocalPosition().y, 0.25f);

    // Setting a trigger only marks it. The state changes in the next frame, so the info read
    // straight after still shows idle.
    moon.anim->SetTrigger(HashName("grow"));
    EXPECT_TRUE(InState(*moon.anim, "idle", 0.25f)) << "triggers act when the animator advances";
    fixture.Frames(1, dt);
    EXPECT_TRUE(InState(*moon.anim, "grow", 0.125f)) << "the whole frame plays in the new state";
    // The scale runs from 0 to 2 over 1 s, so 0.125 s gives 0.25.
    EXPECT_FLOAT_EQ(moon.ring->transform->LocalScale().x, 0.25f);
    EXPECT_FLOAT_EQ(moon.ring->transform->LocalPosition().y, 0.0f)
        << "grow does not animate the ring's height: it goes back to its bound value";
    // If the trigger were still set, this check would rely on canTransitionToSelf alone to keep
    // grow running.
    fixture.Frames(1, dt);
    EXPECT_TRUE(InState(*moon.anim, "grow", 0.25f)) << "the trigger was used up";

    // Five more frames take grow from 0.25 to 0.875, one frame short of its exit time.
    fixture.Frames(5, dt);
    EXPECT_TRUE(InState(*moon.anim, "grow", 0.875f));
    EXPECT_FLOAT_EQ(moon.ring->transform->LocalScale().x, 1.75f);
    // Drops the events of idle and grow gathered so far, so the next Take holds just the frame
    // that crosses into rest.
    moon.listener->calls.clear();
    fixture.Frames(1, dt);  // the frame that ends exactly at the exit time
    // The exit time falls exactly on the frame's end, so no time is left over and rest stands at
    // 0. Its event at 0 still fires in this same frame.
    EXPECT_TRUE(InState(*moon.anim, "rest", 0.0f));
    EXPECT_EQ(moon.listener->Take(), "End Said:rest") << "the end event, then the next state's";
    // Rest does not animate the scale, so it returns from grow's last value to the 1 it had when
    // it was bound.
    EXPECT_FLOAT_EQ(moon.ring->transform->LocalScale().x, 1.0f);

    // 16 frames of 0.125 s are exactly rest's 2 s, so idle has just begun.
    fixture.Frames(16, dt);  // rest lasts 2 s
    EXPECT_TRUE(InState(*moon.anim, "idle", 0.0f));
    // SetTrigger takes a name as well as the hash used above.
    moon.anim->SetTrigger("grow");
    moon.anim->SetTrigger("grow");  // a trigger is a flag, not a count
    fixture.Frames(1, dt);
    EXPECT_TRUE(InState(*moon.anim, "grow", 0.125f));
    fixture.Frames(1, dt);
    EXPECT_TRUE(InState(*moon.anim, "grow", 0.25f));
}

// The frames do not line up with the events here, so this shows that an event fires in the frame
// whose span contains it, without loss or repetition at the edges.
TEST(Animator, ClipEventsFireOnceEachInTimeOrderAcrossFramesAndStates) {
    AnimRuntime fixture;
    Moon moon = MakeMoon();
    // Set before the first frame, so grow starts at 0 s and idle plays no part until rest has
    // ended.
    moon.anim->SetTrigger(HashName("grow"));
    // 0.3 s frames: some hold two events, one holds the end of grow and the start of rest.
    const char* expected[] = {
        "Said:start Count:1", "Amount:0.5 Count:2", "", "End Said:rest", "", "", "", ""};
    // Frame by frame: 0 to 0.3 holds the events at 0 and 0.25, 0.3 to 0.6 the pair at 0.5, and 0.6
    // to 0.9 none. The fourth, 0.9 to 1.2, passes the end of grow at 1.0 and plays the remaining
    // 0.2 s in rest. The last four stay within rest.
    for (const char* frame : expected) {
        fixture.Frames(1, 0.3f);
        EXPECT_EQ(moon.listener->Take(), frame) << "at " << engine::Time::time << " s";
    }
    // Rest ended at 3.0 s; idle ticks at a quarter second into every half-second loop.
    fixture.Frames(1, 0.3f);  // 2.4 .. 2.7
    // Ten steps of 0.3f may land a hair to either side of 3.0. That does not matter here, because
    // idle's first tick is another 0.25 s away.
    fixture.Frames(1, 0.3f);  // 2.7 .. 3.0
    EXPECT_EQ(moon.listener->Take(), "");
    fixture.Frames(1, 0.3f);  // idle 0 .. 0.3
    EXPECT_EQ(moon.listener->Take(), "Tick");
    // The tick at 0.25 has already fired, so this second of play holds those at 0.75 and 1.25. Two
    // of the four frames wrap round the end of the loop.
    fixture.Frames(4, 0.25f);  // idle 0.3 .. 1.3: loops at 0.5 and 1.0
    EXPECT_EQ(moon.listener->Take(), "Tick Tick");
}

// The controller is built in code instead of parsed, with a state that has no clip and one that
// nothing leads out of.
TEST(Animator, NormalisedTimePassesOneAtTheEndOfAClipThatPlaysOnce) {
    AnimRuntime fixture;
    auto dieClip = Clip(R"({"length": 0.5, "events": [{"time": 0.5, "function": "End"}]})");
    auto controller = std::make_shared<engine::AnimatorController>();
    // The returned index is what a condition uses to refer to the parameter; states work the same
    // way in transitions.
    const int die = controller->AddParameter("die", engine::ParameterType::Trigger);
    controller->AddState("idle", nullptr);
    const int dieState = controller->AddState("die", dieClip);
    // AddTransition hands back the new transition, and a condition is added to it directly.
    // Without a condition or an exit time there would be nothing to start it.
    controller->AddTransition(engine::AnimatorTransition::ANY_STATE, dieState)
        .conditions.push_back({die, engine::ConditionMode::If, 0.0f});
    GameObject* frog = GameObject::Create("Frog");
    auto* anim = frog->AddComponent<Animator>();
    anim->SetController(controller);
    auto* listener = frog->AddComponent<Listener>();

    // Three frames make 0.375 s, read against the one second that stands in for the missing clip's
    // length.
    fixture.Frames(3, 0.125f);
    EXPECT_TRUE(InState(*anim, "idle", 0.375f)) << "a state without a clip runs for a second";
    anim->SetTrigger(HashName("die"));
    // Four frames are exactly the clip's 0.5 s, so the time is 1.0 and the event at the very end
    // is included.
    fixture.Frames(4, 0.125f);
    EXPECT_TRUE(InState(*anim, "die", 1.0f));
    EXPECT_EQ(listener->Take(), "End") << "the end event fires in the frame that reaches it";
    // No transition leaves "die", so its time runs on: 0.625 s / 0.5 s = 1.25. Code can therefore
    // tell that a once clip has finished by a time above 1.
    fixture.Frames(1, 0.125f);
    EXPECT_TRUE(InState(*anim, "die", 1.25f));
    EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
    EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(0).loop);
    // These 2.5 s are five more clip lengths. A looping clip would have fired "End" in each of
    // them.
    fixture.Frames(20, 0.125f);
    EXPECT_EQ(listener->Take(), "") << "a once clip's events do not repeat";
}

// Expected time is 0.5 s times the time scale (left out in UnscaledTime mode), the animator's
// speed and the state's speed parameter, divided by idle's length of 0.5 s. For "both speeds" that
// is 0.5 * 0.5 * 3 * 0.5 / 0.5 = 0.75.
TEST(Animator, AdvancesWithScaledTimeAndSpeedsAndStandsStillAtTimeScaleZero) {
    struct Case {
        const char* name;
        float timeScale;
        float animatorSpeed;
        float speedParameter;  // the idle state's "speed"
        engine::AnimatorUpdateMode mode;
        float normalized;  // after 0.5 s of real time
        int ticks;
    };
    // A tick falls at each half: 2.0 loops pass 0.5 and 1.5, giving two, and a time of exactly 0.5
    // already counts its tick. A negative speed does not play backwards; the state stays at 0.
    const Case cases[] = {
        {"normal", 1.0f, 1.0f, 1.0f, engine::AnimatorUpdateMode::Normal, 1.0f, 1},
        {"slow motion", 0.25f, 1.0f, 1.0f, engine::AnimatorUpdateMode::Normal, 0.25f, 0},
        {"paused", 0.0f, 1.0f, 1.0f, engine::AnimatorUpdateMode::Normal, 0.0f, 0},
        {"animator speed", 1.0f, 2.0f, 1.0f, engine::AnimatorUpdateMode::Normal, 2.0f, 2},
        {"speed parameter", 1.0f, 1.0f, 0.5f, engine::AnimatorUpdateMode::Normal, 0.5f, 1},
        {"both speeds", 0.5f, 3.0f, 0.5f, engine::AnimatorUpdateMode::Normal, 0.75f, 1},
        {"negative speed", 1.0f, -1.0f, 1.0f, engine::AnimatorUpdateMode::Normal, 0.0f, 0},
        {"real time while paused", 0.0f, 1.0f, 1.0f, engine::AnimatorUpdateMode::UnscaledTime, 1.0f,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each row, so neither the animator's state nor the library's clips
        // carry over from the row before.
        AnimRuntime fixture;
        LogCapture log;
        Moon moon = MakeMoon();
        // The curve only writes heights from 0 to 1, so a 7 that is still there proves nothing was
        // written.
        moon.ring->transform->SetLocalPosition({0, 7, 0});
        moon.anim->speed = c.animatorSpeed;
        moon.anim->updateMode = c.mode;
        moon.anim->SetFloat(HashName("speed"), c.speedParameter);
        // The time scale is global, so each row sets its own, the rows at normal speed included.
        engine::Time::timeScale = c.timeScale;
        fixture.Frames(4, 0.125f);
        EXPECT_TRUE(InState(*moon.anim, "idle", c.normalized));
        EXPECT_EQ(static_cast<int>(moon.listener->calls.size()), c.ticks);
        // Just the paused row gets here. In the row that plays in real time the curve does write,
        // although the time scale is 0 too.
        if (c.timeScale == 0.0f && c.mode == engine::AnimatorUpdateMode::Normal) {
            EXPECT_FLOAT_EQ(moon.ring->transform->LocalPosition().y, 7.0f) << "nothing written";
        }
    }
}

namespace {
// A stand-in for a renderer: a name property and named floats, registered like the render
// module's sprite and material properties.
class Label : public engine::Component {
public:
    // Starts as a text that no key holds, so seeing "closed" later means the curve wrote it.
    std::string text = "none";
    float progress = 0.0f;
};
}  // namespace

// One clip drives an Euler angle, an active flag, a text property and a named float, and also
// holds two curves that cannot be bound. Those two must be reported without stopping the others.
TEST(Animator, CurvesDriveTransformActiveFlagAndRegisteredProperties) {
    AnimRuntime fixture;
    LogCapture log;
    // Registered before the animator first runs, since the clip knows this property only by the
    // name "label". A getter and a setter are given for it.
    engine::AnimatedProperties::RegisterText<Label>(
        "label", [](const Label& l) { return l.text; },
        [](Label& l, const std::string& text) { l.text = text; });
    // A family covers many names under one prefix: the setter is handed the part after the dot, so
    // "material._Progress" arrives as "_Progress".
    engine::AnimatedProperties::RegisterFloatFamily<Label>(
        "material", [](const Label& l, const std::string&) { return l.progress; },
        [](Label& l, const std::string& name, float v) {
            if (name == "_Progress") l.progress = v;
        });
    // Paths start from the animator's object: an empty one means the object itself, and
    // "Body/Glow" goes down two levels. "Missing" fails on the path, while "nonsense" finds its
    // object but no such property.
    auto clip = Clip(R"({"name": "show", "length": 1, "curves": [
        {"path": "", "property": "euler.z", "keys": [[0, 0, "smooth"], [1, 90]]},
        {"path": "Body/Glow", "property": "active", "keys": [[0, 0, "step"], [0.5, 1]]},
        {"path": "Body", "property": "label", "keys": [[0, "closed"], [0.75, "open"]]},
        {"path": "Body", "property": "material._Progress", "keys": [[0, 0], [1, 1]]},
        {"path": "Missing", "property": "scale.x", "keys": [[0, 3]]},
        {"path": "Body", "property": "nonsense", "keys": [[0, 3]]}]})");
    auto controller = std::make_shared<engine::AnimatorController>();
    // No default is named, and the animator starts in the first state added.
    controller->AddState("show", clip);
    GameObject* root = GameObject::Create("Door");
    GameObject* body = GameObject::Create("Body", root->transform);
    auto* label = body->AddComponent<Label>();
    // Glow is created active, so the first frame also shows that the active curve can switch an
    // object off.
    GameObject* glow = GameObject::Create("Glow", body->transform);
    auto* anim = root->AddComponent<Animator>();
    anim->SetController(controller);

    struct Expect {
        float time, eulerZ;
        bool glowActive;
        const char* label;
    };
    // Smooth with flat tangents: an ease in and out (14.0625 = 90 * h01(0.25)).
    const Expect expected[] = {{0.25f, 14.0625f, false, "closed"},
                               {0.5f, 45.0f, true, "closed"},
                               {0.75f, 75.9375f, true, "open"},
                               {1.0f, 90.0f, true, "open"}};
    // The step curve and the text change exactly on their keys at 0.5 and 0.75. Progress runs
    // linearly from 0 to 1 over one second, so it equals the time. For the angle at 0.75 s: 90 *
    // (3 * 0.5625 - 2 * 0.421875) = 75.9375.
    for (const Expect& e : expected) {
        fixture.Frames(1, 0.25f);
        SCOPED_TRACE(e.time);
        EXPECT_NEAR(root->transform->LocalEulerAngles().z, e.eulerZ, 1e-3f);
        EXPECT_EQ(glow->ActiveSelf(), e.glowActive);
        EXPECT_EQ(label->text, e.label);
        EXPECT_FLOAT_EQ(label->progress, e.time);
    }
    // Four frames have run, and each broken curve was still reported once, not once a frame.
    EXPECT_EQ(log.Count("'Missing', which is not a child"), 1);
    EXPECT_EQ(log.Count("nothing on 'Body' has the property 'nonsense'"), 1);
}

namespace {
// Handlers that change the animator while it fires them.
class Meddler : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    // Stays null on an object without an Animator; the handlers that use it are registered only
    // when one is found.
    Animator* anim = nullptr;
    void Awake() override {
        anim = GetComponent<Animator>();
        if (!anim) return;  // a stranger, registered by hand
        anim->AddEventHandler("Go", this, &Meddler::Go);
        anim->AddEventHandler("Late", this, &Meddler::Late);
        anim->AddEventHandler("InB", this, &Meddler::InB);
        anim->AddEventHandler("Hide", this, &Meddler::Hide);
        anim->AddEventHandler("Whole", this, &Meddler::Whole);
    }
    // Sets a trigger while the animator is still firing this frame's events.
    void Go() {
        calls.push_back("Go");
        anim->SetTrigger(HashName("next"));
    }
    void Late() { calls.push_back("Late"); }
    void InB() { calls.push_back("InB"); }
    // Deactivates the animator's own object from within one of its events.
    void Hide() {
        calls.push_back("Hide");
        gameObject->SetActive(false);
    }
    // Takes the whole event instead of one of its values, so a handler can also see which function
    // name it was called for.
    void Whole(const engine::AnimationEvent& event) {
        calls.push_back("Whole:" + event.functionName + ":" + std::to_string(event.intParameter));
    }
};
}  // namespace

// The first frame covers 0 to 0.25 s of a, which holds Go at 0.1 and Late at 0.2. Late still fires
// after Go has set the trigger; only then does the animator move to b, which starts at 0 with InB.
TEST(Animator, HandlersMaySetTriggersOrDeactivateAndMissingOrDeadOnesAreSafe) {
    AnimRuntime fixture;
    LogCapture log;
    auto a = Clip(R"({"length": 1, "events": [{"time": 0.1, "function": "Go"},
        {"time": 0.2, "function": "Late"}, {"time": 0.3, "function": "Nobody"},
        {"time": 0.35, "function": "Whole", "int": 7}]})");
    auto b = Clip(R"({"length": 1, "events": [{"time": 0, "function": "InB"},
        {"time": 0.5, "function": "Hide"}, {"time": 0.6, "function": "Late"}]})");
    auto controller = std::make_shared<engine::AnimatorController>();
    const int next = controller->AddParameter("next", engine::ParameterType::Trigger);
    controller->AddState("a", a);
    controller->AddState("b", b);
    // States are numbered in the order they were added, so this leads from a to b.
    controller->AddTransition(0, 1).conditions.push_back({next, engine::ConditionMode::If, 0});
    GameObject* object = GameObject::Create("Prop");
    auto* anim = object->AddComponent<Animator>();
    anim->SetController(controller);
    auto* meddler = object->AddComponent<Meddler>();
    // A handler whose owner is gone is never called.
    GameObject* stranger = GameObject::Create("Stranger");
    // This object has no Animator, so its Awake registers nothing and the next line adds the
    // handler by hand. It listens to the same event as the living Meddler, which must still be
    // called.
    auto* gone = stranger->AddComponent<Meddler>();
    anim->AddEventHandler("Late", gone, &Meddler::Late);
    // Destroyed at once, so the owner is already gone when the first "Late" fires.
    fixture.runtime.DestroyImmediate(stranger);

    fixture.Frames(1, 0.25f);
    EXPECT_EQ(meddler->calls, (std::vector<std::string>{"Go", "Late", "InB"}))
        << "the trigger set by Go takes the animator to b within the frame";
    EXPECT_TRUE(InState(*anim, "b", 0.0f));
    EXPECT_EQ(log.Count("no handler for clip event 'Nobody'"), 0) << "a was left before 0.3 s";

    meddler->calls.clear();
    // b runs to 0.25, then 0.5, where Hide fires. "Late" at 0.6 would be due in the third frame,
    // but the object is inactive by then.
    fixture.Frames(3, 0.25f);
    EXPECT_EQ(meddler->calls, (std::vector<std::string>{"Hide"}))
        << "after the object is deactivated no further event fires";
    EXPECT_FALSE(object->ActiveSelf());
    object->SetActive(true);
    EXPECT_TRUE(InState(*anim, "a", 0.0f)) << "disabling returns to the default state";

    meddler->calls.clear();
    // The same calls, once each, show that the handlers outlast a deactivation and are not
    // registered a second time. The second frame only takes b to 0.25 s, short of Hide.
    fixture.Frames(2, 0.25f);
    EXPECT_EQ(meddler->calls, (std::vector<std::string>{"Go", "Late", "InB"}));
    // An unknown hash is ignored and reported once however often it is used. A known parameter of
    // the wrong type gets its own message, which gives the parameter's name.
    anim->SetTrigger(HashName("missing"));
    anim->SetTrigger(HashName("missing"));
    anim->SetFloat(HashName("next"), 1.0f);
    EXPECT_EQ(log.Count("no parameter with hash"), 1) << "reported once";
    EXPECT_EQ(log.Count("parameter 'next' is a trigger, not a float"), 1);
}

// Eight frames make 1 s, two rounds of the loop. Whole fires at 0.2 and 0.7 s; Nobody comes due
// twice as well, but is reported once.
TEST(Animator, HandlerArgumentsAndUnheardEventsAreReportedOnce) {
    AnimRuntime fixture;
    LogCapture log;
    auto clip = Clip(R"({"length": 0.5, "loop": true, "events": [
        {"time": 0.1, "function": "Nobody"}, {"time": 0.2, "function": "Whole", "int": 7}]})");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("loop", clip);
    GameObject* object = GameObject::Create("Prop");
    auto* anim = object->AddComponent<Animator>();
    anim->SetController(controller);
    auto* meddler = object->AddComponent<Meddler>();
    fixture.Frames(8, 0.125f);
    // The first "Whole" is the recorder's own label, the second is the function name carried by
    // the event.
    EXPECT_EQ(meddler->calls, (std::vector<std::string>{"Whole:Whole:7", "Whole:Whole:7"}));
    EXPECT_EQ(log.Count("no handler for clip event 'Nobody'"), 1);
}

// Nothing is added to the library by hand here: the fixture has cleared it, so what plays must
// have come from the archive.
TEST(Animator, ControllersAndClipsLoadFromAnArchiveByName) {
    AnimRuntime fixture;
    LogCapture log;
    const std::string path = ::testing::TempDir() + "anim_test_archive";
    engine::ArchiveWriter writer;
    writer.AddText("anim/moon.controller.json", MOON_CONTROLLER);
    writer.AddText("anim/idle.anim.json", IDLE_CLIP);
    // A curve without keys. It must be refused on its own, without keeping the entries beside it
    // from loading.
    writer.AddText("anim/broken.anim.json", R"({"curves": [{"property": "scale.x"}]})");
    writer.AddText("stage.json", "{}");  // other data in the same archive is left alone
    ASSERT_TRUE(writer.Write(path));
    auto archive = engine::Archive::Open(path);
    ASSERT_TRUE(archive);
    // Counts what was loaded, the controller and the idle clip. The broken clip is left out and
    // logged under its entry name.
    EXPECT_EQ(engine::AnimationLibrary::Global().LoadArchive(*archive), 2);
    EXPECT_EQ(log.Count("anim/broken.anim.json: clip field \"curves[0].keys\" is missing"), 1);

    GameObject* object = GameObject::Create("Moon");
    GameObject* ring = GameObject::Create("Ring", object->transform);
    auto* anim = object->AddComponent<Animator>();
    // Only a name is given, with no call to SetController, and the controller is found in the
    // library by the following frame.
    anim->controller.name = "moon";  // set after waking, as code may do
    fixture.Frames(1, 0.125f);
    EXPECT_TRUE(InState(*anim, "idle", 0.25f));
    EXPECT_FLOAT_EQ(ring->transform->LocalPosition().y, 0.25f);
    // Grow is named by the controller but is not in the archive. That is logged, and idle plays
    // all the same.
    EXPECT_EQ(log.Count("plays clip 'grow', which is not loaded"), 1);

    auto* lost = GameObject::Create("Lost")->AddComponent<Animator>();
    lost->controller.name = "nowhere";
    // Two frames, so that a message repeated each frame would be counted twice.
    fixture.Frames(2);
    EXPECT_EQ(log.Count("Lost: Animator.controller: no animator controller named 'nowhere'"), 1);
    // Without a controller the state can still be asked for; its name is empty.
    EXPECT_EQ(lost->GetCurrentAnimatorStateInfo(0).name, "");
    std::remove(path.c_str());
}
