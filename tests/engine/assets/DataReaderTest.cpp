// Data assets through the Fields visitor: what the scene loader reads plus enumerations by
// name, structs written as arrays, maps and nullable values, and the words of every refusal.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/DataReader.h"
#include "engine/core/GameObject.h"

namespace {

enum class Shape { Round, Square, Star };
// The refusal for an unknown word lists the names in this table's order, as in `"round", "square"
// or "star"`, so adding, renaming or moving an entry also changes the message expected further
// down.
const engine::EnumName<Shape> SHAPE_NAMES[] = {
    {Shape::Round, "round"}, {Shape::Square, "square"}, {Shape::Star, "star"}};

// ARRAY_FORM lets a Step be written as a plain JSON array as well as an object. The values are
// then matched by position to the calls in Fields, so [0.5, "on"] sets at to 0.5 and what to "on".
// Reordering those calls would change the meaning of arrays already written.
struct Step {
    static constexpr bool ARRAY_FORM = true;
    float at = 0.0f;
    std::string what;
    int times = 1;
    void Fields(engine::FieldVisitor& f) {
        f.Field("at", at);
        f.Field("what", what);
        f.Optional("times", times);
    }
};

struct Sample {
    std::string name;
    Shape shape = Shape::Round;
    std::optional<Shape> outline;
    // The default holds a value so that null and an absent key end differently: null leaves
    // nullopt, absence leaves "unset". With an empty default the two could not be told apart.
    std::optional<std::string> label = "unset";
    std::vector<Step> steps;
    std::map<std::string, glm::vec4> colours;
    float size = 1.0f;
    engine::Ref<engine::GameObject> target;  // data assets hold no references
    // Fields visits target only when this is set, so it has to be set before the read starts.
    bool withTarget = false;

    void Fields(engine::FieldVisitor& f) {
        f.Field("name", name);
        f.Optional("shape", shape, SHAPE_NAMES);
        f.Optional("outline", outline, SHAPE_NAMES);
        f.Optional("label", label);
        f.Optional("steps", steps);
        f.Optional("colours", colours);
        f.Optional("size", size);
        // Comes after the visit of size because it tests the value just read. An absent size keeps
        // 1 and passes; -1 gives the refusal built from this text.
        if (size < 0.0f) f.Invalid("size", "should not be negative");
        if (withTarget) f.Optional("target", target);
    }
};

TEST(DataReader, ReadsEveryKindIntoTheDefinition) {
    Sample sample;
    std::string error;
    // One step is an array and the other an object, and one colour is hex text and the other four
    // numbers, so both spellings of each go through a single read.
    ASSERT_TRUE(engine::ReadData(R"({"name": "lamp", "shape": "star", "outline": "square",
        "label": null, "steps": [[0.5, "on"], {"at": 1, "what": "off", "times": 3}],
        "colours": {"warm": "#ff0000", "cold": [0, 0, 1, 1]}, "size": 2})",
                                 "lamp.json", "sample", sample, &error))
        << error;
    EXPECT_EQ(sample.name, "lamp");
    EXPECT_EQ(sample.shape, Shape::Star);
    EXPECT_EQ(sample.outline, Shape::Square);
    EXPECT_EQ(sample.label, std::nullopt) << "null empties a nullable field";
    ASSERT_EQ(sample.steps.size(), 2u);
    EXPECT_FLOAT_EQ(sample.steps[0].at, 0.5f);
    EXPECT_EQ(sample.steps[0].what, "on");
    EXPECT_EQ(sample.steps[0].times, 1) << "a short array leaves the later fields alone";
    EXPECT_EQ(sample.steps[1].times, 3);
    // "#ff0000" carries no alpha digits, and the alpha comes out as 1.
    EXPECT_EQ(sample.colours,
              (std::map<std::string, glm::vec4>{{"cold", {0, 0, 1, 1}}, {"warm", {1, 0, 0, 1}}}));
    EXPECT_FLOAT_EQ(sample.size, 2.0f);

    Sample plain;
    ASSERT_TRUE(engine::ReadData(R"({"name": "x"})", "x.json", "sample", plain, &error)) << error;
    EXPECT_EQ(plain.shape, Shape::Round);
    EXPECT_EQ(plain.outline, std::nullopt);
    EXPECT_EQ(plain.label, "unset") << "absent: keeps its value";
}

TEST(DataReader, RefusesBadDataNamingTheFileKindAndField) {
    struct Case {
        const char* json;
        bool withTarget;
        const char* expected;  // the whole message
    };
    // Paths grow as the reader goes down: an index for a list element, a dot and a name for a
    // struct field or map key. In [[1]] the 1 fills at, so the next required field is reported as
    // "steps[0].what" although the array itself has no names. Four values are too many because
    // Step has three fields.
    const Case cases[] = {
        {R"({})", false, R"(a.json: sample field "name" is missing)"},
        {R"({"name": "x", "nmae": 1})", false, R"(a.json: sample has no field "nmae")"},
        {R"({"name": 3})", false,
         R"(a.json: sample field "name" should be a string, not an integer)"},
        {R"({"name": "x", "shape": "oval"})", false,
         R"(a.json: sample field "shape" should be "round", "square" or "star", not "oval")"},
        {R"({"name": "x", "shape": 1})", false,
         R"(a.json: sample field "shape" should be a string, not an integer)"},
        {R"({"name": "x", "steps": [[1]]})", false,
         R"(a.json: sample field "steps[0].what" is missing)"},
        {R"({"name": "x", "steps": [[1, "a", 2, 3]]})", false,
         R"(a.json: sample field "steps[0]" should have at most 3 values, not 4)"},
        {R"({"name": "x", "steps": [{"at": 1, "what": "a", "when": 2}]})", false,
         R"(a.json: sample has no field "steps[0].when")"},
        {R"({"name": "x", "colours": {"warm": [1, 0]}})", false,
         R"(a.json: sample field "colours.warm" should be an array of 4 numbers, not an array)"},
        {R"({"name": "x", "colours": []})", false,
         R"(a.json: sample field "colours" should be an object, not an array)"},
        {R"({"name": "x", "size": -1})", false,
         R"(a.json: sample field "size" should not be negative)"},
        {R"({"name": "x", "target": "Frog"})", true,
         R"(a.json: sample field "target" is a reference, which only scenes and prefabs hold)"},
        {R"(["x"])", false, R"(a.json: a sample should be a JSON object, not an array)"},
    };
    for (const Case& c : cases) {
        Sample sample;
        // Has to precede ReadData, since Fields consults the flag during the read.
        sample.withTarget = c.withTarget;
        std::string error;
        EXPECT_FALSE(engine::ReadData(c.json, "a.json", "sample", sample, &error)) << c.json;
        EXPECT_EQ(error, c.expected) << "data: " << c.json;
    }
    // Cut short, and a number past any double: both are the JSON library's to word.
    for (const char* text : {R"({"name":)", R"({"name": "x", "size": 1e999})"}) {
        Sample sample;
        std::string error;
        EXPECT_FALSE(engine::ReadData(text, "a.json", "sample", sample, &error)) << text;
        // With position 0, rfind can match only at the very start, so this pins the prefix and
        // leaves the rest of the message open.
        EXPECT_EQ(error.rfind("a.json: not valid JSON: ", 0), 0u) << error;
    }
}

TEST(DataReader, LaterProblemsUseTheReadersWords) {
    // A check made after reading can report a problem in the same form as the reader. ElementPath
    // puts the index in brackets and adds the dot and field name only when one is given.
    EXPECT_EQ(engine::DataError("m.json", "material", engine::ElementPath("layers", 2, "blend"),
                                "names no layer"),
              R"(m.json: material field "layers[2].blend" names no layer)");
    EXPECT_EQ(engine::ElementPath("keys", 0), "keys[0]");
}

}  // namespace
