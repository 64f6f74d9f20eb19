/*
 * Feeds JSON text to the clip, controller and skeleton parsers and checks what comes back, with no
 * runtime or animator involved. Good clips go through the Clip helper, which records a test
 * failure but still returns the null pointer, so a test asserts the pointer before it reads
 * through it. The parsed clip is then checked directly: its curves are evaluated at chosen times,
 * and its defaults and event order are read from its fields. Broken data goes straight to the
 * engine's parsers, because there a null result is the expected one and the error text is what
 * counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimTestSupport.h"

using namespace animtest;

// An interpolation name governs the segment that starts at its key, not the one that ends there:
// "step" on the key at 1 holds 10 until 2. Keys may be arrays or objects within one curve, and
// this clip mixes both forms on purpose.
TEST(AnimationData, CurvesInterpolateLinearStepAndSmoothAndHoldOutsideTheirKeys) {
    // Segments: linear 0..1, step 1..2, smooth (flat) 2..3, smooth with slope-1 tangents 3..5.
    auto clip = Clip(R"({"curves": [{"property": "position.x", "keys": [
        [0, 0], [1, 10, "step"], [2, 20, "smooth"],
        {"time": 3, "value": 30, "interpolation": "smooth", "outTangent": 1},
        {"time": 5, "value": 32, "inTangent": 1}]}]})");
    // Stops the test here on a failed parse; the reference taken next points into the clip.
    ASSERT_TRUE(clip);
    const engine::FloatCurve& curve = clip->floatCurves.at(0);
    struct Case {
        float time, value;
    };
    // Before the first key and after the last the curve holds the end values, so -1 gives 0 and 9
    // gives 32. At 1.99 the step still holds 10, and at 2 the next segment has taken over. The
    // flat smooth segment at 2.25 is a quarter of the way along: 3 * 0.25^2 - 2 * 0.25^3 =
    // 0.15625, and 20 + 10 * 0.15625 = 21.5625. Between 3 and 5 both tangents equal the slope of
    // the straight line, (32 - 30) / 2 = 1, so the midpoint is 31.
    const Case cases[] = {{-1, 0},     {0, 0},  {0.5f, 5},  {1, 10},
                          {1.99f, 10}, {2, 20}, {2.5f, 25}, {2.25f, 21.5625f},
                          {3, 30},     {4, 31}, {5, 32},    {9, 32}};
    // The cases share one curve and the check does not stop at a failure, so one run shows each
    // time that is off.
    for (const Case& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f) << "at " << c.time;
    // The JSON gives no length, and the last key is at 5.
    EXPECT_FLOAT_EQ(clip->length, 5.0f) << "the length defaults to the last key";
}

// The data is awkward on purpose: the events are listed latest first, and "Late" at 2 s lies
// beyond the clip's length of 0.5 s.
TEST(AnimationData, ClipLengthEventsAndNameCurves) {
    // An explicit length wins over the last key: the curve ends at 0.4, yet the clip lasts 0.5 s.
    auto clip = Clip(R"({"name": "blink", "length": 0.5, "loop": true,
        "curves": [{"path": "Eye", "property": "sprite", "keys": [[0, "open"], [0.4, "shut"]]}],
        "events": [{"time": 2, "function": "Late"}, {"time": 0.1, "function": "Early",
                    "int": 3, "float": 1.5, "string": "x"}]})");
    ASSERT_TRUE(clip);
    // The name in the JSON beats the "clip" that the helper passes in.
    EXPECT_EQ(clip->name, "blink");
    EXPECT_TRUE(clip->loop);
    // A curve whose values are names is kept apart from the number curves, in textCurves. The size
    // is asserted before anything is indexed.
    ASSERT_EQ(clip->textCurves.size(), 1u);
    // Names cannot be blended, so the first one holds right up to the second key at 0.4 and
    // changes exactly there.
    EXPECT_EQ(clip->textCurves[0].Evaluate(0.39f), "open");
    EXPECT_EQ(clip->textCurves[0].Evaluate(0.4f), "shut");
    // Both events must survive the parse, the late one included, before they are read by position.
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].functionName, "Early") << "events are kept in time order";
    EXPECT_EQ(clip->events[0].intParameter, 3);
    EXPECT_FLOAT_EQ(clip->events[0].floatParameter, 1.5f);
    EXPECT_EQ(clip->events[0].stringParameter, "x");
    EXPECT_FLOAT_EQ(clip->events[1].time, 0.5f) << "an event past the end fires at the end";

    // With no fields at all the clip takes the name passed to the parser, and its length is
    // MIN_LENGTH because there is neither a length nor a key to take it from.
    auto empty = Clip(R"({})", "pose");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name, "pose");
    EXPECT_FLOAT_EQ(empty->length, engine::AnimationClip::MIN_LENGTH);
}

// The wording is part of what is tested: changing a parser message means changing its row here.
// Messages open with the source name passed to the parser, "test", and give the path of the field
// with list positions counted from zero.
TEST(AnimationData, BrokenDataIsRefusedWithTheFieldNamed) {
    // Selects which of the three parsers reads a row's JSON.
    enum Kind { CLIP, CONTROLLER, SKELETON };
    struct Case {
        Kind kind;
        const char* json;
        const char* error;
    };
    // A row should hold a single fault, or the outcome depends on which check runs first. The key
    // with "valu" shows this: it has both an unknown field and a missing one, and the missing
    // value is what gets reported. An unknown field at the top of a clip, such as "loops", is
    // reported as unknown.
    const Case cases[] = {
        {CLIP, "not json", "test: not valid JSON: "},
        {CLIP, "[1, 2]", "test: a clip should be a JSON object, not an array"},
        {CLIP, R"({"length": -1})", "test: clip field \"length\" should not be negative"},
        {CLIP, R"({"loops": true})", "test: clip has no field \"loops\""},
        {CLIP, R"({"curves": [{"keys": [[0, 1]]}]})",
         "test: clip field \"curves[0].property\" is missing"},
        {CLIP, R"({"curves": [{"property": "scale.x", "keys": []}]})",
         "test: clip field \"curves[0].keys\" should hold at least one key"},
        {CLIP, R"({"curves": [{"property": "sprite", "keys": [[0, "a"], [1, 2]]}]})",
         "test: clip field \"curves[0].keys[1].value\" should be a name, as the curve's first "
         "is"},
        {CLIP, R"({"curves": [{"property": "scale.x", "keys": [[0, 1, "bouncy"]]}]})",
         "test: clip field \"curves[0].keys[0].interpolation\" should be \"linear\", \"step\" "
         "or \"smooth\", not \"bouncy\""},
        {CLIP, R"({"curves": [{"property": "scale.x", "keys": [[-1, 0]]}]})",
         "test: clip field \"curves[0].keys[0].time\" should not be negative"},
        {CLIP, R"({"curves": [{"property": "scale.x", "keys": [[0]]}]})",
         "test: clip field \"curves[0].keys[0].value\" is missing"},
        {CLIP, R"({"curves": [{"property": "scale.x", "keys": [[0, 1, "step", 0, 0, 9]]}]})",
         "test: clip field \"curves[0].keys[0]\" should have at most 5 values, not 6"},
        {CLIP, R"({"curves": [{"property": "scale.x", "keys": [{"time": 0, "valu": 1}]}]})",
         "test: clip field \"curves[0].keys[0].value\" is missing"},
        {CLIP, R"({"curves": [{"property": "scale.x", "keys": [7]}]})",
         "test: clip field \"curves[0].keys[0]\" should be an object or an array, not an "
         "integer"},
        {CLIP, R"({"events": [{"time": 1}]})",
         "test: clip field \"events[0].function\" is missing"},
        {CLIP, R"({"events": [{"time": "soon", "function": "F"}]})",
         "test: clip field \"events[0].time\" should be a number, not a string"},
        {CONTROLLER, R"({})", "test: controller field \"states\" is missing"},
        {CONTROLLER, R"({"states": []})",
         "test: controller field \"states\" should hold at least one state"},
        {CONTROLLER, R"({"states": [{"name": "a"}, {"name": "a"}]})",
         "test: controller field \"states[1].name\" names the state 'a' a second time"},
        {CONTROLLER, R"({"states": [{"name": "a"}], "defaultState": "b"})",
         "test: controller field \"defaultState\" names no state ('b')"},
        {CONTROLLER,
         R"({"parameters": [{"name": "p", "type": "vector"}], "states": [{"name": "a"}]})",
         "test: controller field \"parameters[0].type\" should be \"trigger\", \"float\", "
         "\"int\" or \"bool\", not \"vector\""},
        {CONTROLLER,
         R"({"parameters": [{"name": "go", "type": "trigger"}],
             "states": [{"name": "a", "speedParameter": "go"}]})",
         "test: controller field \"states[0].speedParameter\" names no float parameter ('go')"},
        {CONTROLLER, R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "nowhere",
             "exitTime": 1}]})",
         "test: controller field \"transitions[0].to\" names no state ('nowhere')"},
        {CONTROLLER, R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a",
             "conditions": [{"parameter": "x"}]}]})",
         "test: controller field \"transitions[0].conditions[0].parameter\" names no parameter "
         "('x')"},
        {CONTROLLER, R"({"parameters": [{"name": "speed", "type": "float"}],
             "states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a",
             "conditions": [{"parameter": "speed"}]}]})",
         "test: controller field \"transitions[0].conditions[0].mode\" does not fit the type of "
         "parameter 'speed'"},
        {CONTROLLER, R"({"states": [{"name": "a"}, {"name": "b"}],
             "transitions": [{"from": "a", "to": "b"}]})",
         "test: controller field \"transitions[0]\" needs conditions or an exitTime"},
        {CONTROLLER, R"({"states": [{"name": "a"}], "transitions": [{"from": "any", "to": "a",
             "exitTime": 1}]})",
         "test: controller field \"transitions[0]\" needs conditions: it leads from any state"},
        {SKELETON, R"({"bones": []})",
         "test: skeleton field \"bones\" should hold at least one bone"},
        {SKELETON, R"({"bones": [{"name": "arm", "parent": "root"}, {"name": "root"}]})",
         "test: skeleton field \"bones[0].parent\" names no earlier bone ('root'; list parents "
         "before children)"},
        {SKELETON, R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "arm"}]})",
         "test: skeleton field \"slots[0].bone\" names no bone ('arm')"},
        {SKELETON,
         R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "color": [1]}]})",
         "test: skeleton field \"slots[0].color\" should be an array of 4 numbers, not an array"},
        {SKELETON, R"({"bones": [{"name": "root"}], "skins": {"default": {"hat": {}}}})",
         "test: skeleton field \"skins.default.hat\" is not a slot of the skeleton"},
        {SKELETON, R"({"bones": [{"name": "root"}], "slots": [{"name": "body", "bone": "root"}],
             "skins": {"default": {"body": {"body": {"image": "b", "height": 1}}}}})",
         "test: skeleton field \"skins.default.body.body.width\" is missing"},
        {SKELETON, R"({"bones": [{"name": "root"}], "slots": [{"name": "body", "bone": "root"}],
             "skins": {"default": {"body": {"body": {"image": "b", "width": 1, "height": 1,
             "uvs": [0, 0, 1]}}}}})",
         "test: skeleton field \"skins.default.body.body.uvs\" should be an array of 4 numbers, "
         "not an array"},
        {SKELETON, R"({"bones": [{"name": "root"}], "skins": {"default": []}})",
         "test: skeleton field \"skins.default\" should be an object, not an array"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a parser that fails without writing a message cannot pass on
        // the text of the row before.
        std::string error;
        bool parsed = false;
        switch (c.kind) {
            case CLIP:
                parsed = engine::ParseAnimationClip(c.json, "test", "x", error) != nullptr;
                break;
            case CONTROLLER:
                parsed = engine::ParseAnimatorController(c.json, "test", "x", error) != nullptr;
                break;
            case SKELETON:
                parsed = engine::ParseSkeletonData(c.json, "test", "x", error) != nullptr;
                break;
        }
        // A row that is wrongly accepted prints its JSON, since the rows have no names.
        EXPECT_FALSE(parsed) << c.json;
        // A parse error goes on in the JSON library's own words.
        const bool prefix = std::string_view(c.error).ends_with("JSON: ");
        // Other rows must match in full. For the prefix row only as many characters as the
        // expected text has are compared, here the 22 of "test: not valid JSON: ". The substr
        // starts at 0, so an error shorter than that simply fails the comparison.
        EXPECT_EQ(prefix ? error.substr(0, std::string_view(c.error).size()) : error, c.error)
            << c.json;
    }
}
