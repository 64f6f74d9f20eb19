/*
 * Builds game objects from JSON text and files, then checks the trees, the refusals and the copies
 * made from them. Component types go into the global registry first, because the "type" strings in
 * the data are looked up there. A RuntimeFixture then supplies the active scene that receives the
 * objects. Building fills fields and links references but wakes nothing; activating a root or
 * instantiating a prefab does that, and the shared journal shows the wake calls in order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "../core/Probe.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

using namespace enginetest;
using engine::GameObject;

namespace {

// The gap in the values shows that an enumeration visited without a name table is read by its
// number and not its position: 2 in the data gives ANGRY, the second entry.
enum class Mood { CALM = 0, ANGRY = 2 };

struct Spring {
    float stiffness = 1.0f;
    std::vector<int> steps;
    void Fields(engine::FieldVisitor& f) {
        f.Field("stiffness", stiffness);
        f.Optional("steps", steps);
    }
};

// Carries many kinds of field in one component. Only flag, count and speed are required, which is
// why the smallest valid entries in the data below give just those three. Being a Probe, it also
// writes its wake calls to the journal.
class Everything : public Probe {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string word;
    glm::vec3 offset{0.0f};
    glm::vec4 colour{1.0f};
    Mood mood = Mood::CALM;
    Spring spring;
    std::vector<std::string> names;
    engine::Ref<GameObject> target;
    // A reference to a component is written as the path or id of its object, and the loader then
    // takes the component of this type from that object. An object without one is refused, which
    // differs from a path that finds no object.
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Everything> buddy;
    std::vector<engine::Ref<GameObject>> list;
    std::map<std::string, float> weights;
    std::optional<std::string> nickname = "pal";

    // The order of the visits shows in the refusals: when all three required fields are absent,
    // the message names flag, the first one visited.
    void Fields(engine::FieldVisitor& f) override {
        f.Field("flag", flag);
        f.Field("count", count);
        f.Field("speed", speed);
        f.Optional("word", word);
        f.Optional("offset", offset);
        f.Optional("colour", colour);
        f.Optional("mood", mood);
        f.Optional("spring", spring);
        f.Optional("names", names);
        f.Optional("target", target);
        f.Optional("anchor", anchor);
        f.Optional("buddy", buddy);
        f.Optional("list", list);
        f.Optional("weights", weights);
        f.Optional("nickname", nickname);
    }
};

// A component that cannot do without its references.
struct Needy final : engine::Behaviour {
    engine::Ref<GameObject> partner;
    std::vector<engine::Ref<GameObject>> crowd;
    void Fields(engine::FieldVisitor& f) override {
        // Visiting a reference through Field makes it refuse null, and for a list this holds for
        // every element, hence the message for "crowd[1]". Under Optional, as with the list in
        // Everything, null is accepted and gives an empty reference.
        f.Field("partner", partner);
        f.Field("crowd", crowd);
    }
};

// The tests call this at their start, and nothing here guards against repeats. When several run in
// one process, Register therefore has to accept names it already holds.
void RegisterOnce() {
    engine::ComponentRegistry::Global().Register<Probe>("Probe");
    engine::ComponentRegistry::Global().Register<Everything>("Everything");
    engine::ComponentRegistry::Global().Register<Needy>("Needy");
}

// Root points at Leaf and Other, which appear later in the text, so references can be linked only
// once the objects they name exist. The data uses three forms: a path from a root, "#" with an id,
// and null.
const char* const SCENE = R"({
  "objects": [
    { "name": "Root", "id": "root", "transform": { "position": [1, 2, 0], "scale": [-1, 1, 1] },
      "components": [
        { "type": "Everything", "flag": true, "count": 7, "speed": 2.5, "word": "lily",
          "offset": [1, 2, 3], "colour": "#ff800080", "mood": 2,
          "spring": { "stiffness": 3, "steps": [1, 2] }, "names": ["a", "b"],
          "target": "Root/Hidden/Leaf", "anchor": "#leaf", "buddy": "Other",
          "list": ["Other", null, "#root"], "weights": {"b": 2, "a": 0.5}, "nickname": "lil" }
      ],
      "children": [
        { "name": "Hidden", "active": false, "children": [
            { "name": "Leaf", "id": "leaf", "tag": "FROG",
              "components": [ { "type": "Probe" } ] } ] }
      ] },
    { "name": "Other", "components": [ { "type": "Everything", "flag": false, "count": 0, "speed": 0,
                                         "nickname": null } ] },
    { "name": "Plain", "components": [ { "type": "Everything", "flag": false, "count": 0, "speed": 0 } ] }
  ]
})";

}  // namespace

TEST(SceneLoader, BuildsObjectsFieldsAndReferencesThenWakesThemOnActivation) {
    RegisterOnce();
    RuntimeFixture fixture;
    engine::Scene& scene = fixture.runtime.ActiveScene();
    std::string error;
    ASSERT_TRUE(engine::BuildScene(SCENE, "test.json", scene, &error)) << error;
    EXPECT_EQ(TheJournal().Joined(), "") << "nothing wakes before activation";

    GameObject* root = scene.Find("Root");
    ASSERT_NE(root, nullptr);
    auto* e = root->GetComponent<Everything>();
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, 7);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_EQ(e->word, "lily");
    EXPECT_EQ(e->offset, glm::vec3(1, 2, 3));
    // In "#ff800080" the second pair of digits is green: 0x80 is 128, so the channel is 128 / 255,
    // about 0.502. The fourth pair is alpha.
    EXPECT_NEAR(e->colour.g, 128 / 255.0f, 1e-6);
    EXPECT_EQ(e->mood, Mood::ANGRY);
    EXPECT_FLOAT_EQ(e->spring.stiffness, 3.0f);
    EXPECT_EQ(e->spring.steps, (std::vector<int>{1, 2}));
    EXPECT_EQ(e->names, (std::vector<std::string>{"a", "b"}));
    // The path runs through Hidden, which is inactive, so Find must not skip inactive objects.
    GameObject* leaf = scene.Find("Root/Hidden/Leaf");
    EXPECT_EQ(e->target.Get(), leaf);
    EXPECT_EQ(e->anchor.Get(), leaf->transform);
    EXPECT_EQ(e->buddy.Get(), scene.Find("Other")->GetComponent<Everything>());
    ASSERT_EQ(e->list.size(), 3u);
    EXPECT_EQ(e->list[0].Get(), scene.Find("Other"));
    // A null inside the list stays as an empty reference in its place. Dropping it would shift
    // "#root" from index 2 to 1.
    EXPECT_FALSE(e->list[1]);
    EXPECT_EQ(e->list[2].Get(), root);
    EXPECT_EQ(e->weights, (std::map<std::string, float>{{"a", 0.5f}, {"b", 2.0f}}));
    EXPECT_EQ(e->nickname, "lil");
    EXPECT_EQ(scene.Find("Other")->GetComponent<Everything>()->nickname, std::nullopt);
    EXPECT_EQ(scene.Find("Plain")->GetComponent<Everything>()->nickname, "pal")
        << "absent: keeps its value";
    EXPECT_EQ(leaf->tag, "FROG");
    EXPECT_EQ(root->transform->LocalScale(), glm::vec3(-1, 1, 1));

    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        fixture.runtime.Activate(*scene.Root(i));
    // Root, Other and Plain each hold one Everything, giving three pairs. The plain Probe on Leaf
    // adds none because its parent Hidden is inactive.
    EXPECT_EQ(TheJournal().Joined(), "P.Awake P.OnEnable P.Awake P.OnEnable P.Awake P.OnEnable");
    EXPECT_FALSE(leaf->ActiveInHierarchy());
}

TEST(SceneLoader, BadDataNamesTheFileTheObjectAndTheField) {
    RegisterOnce();
    struct Case {
        const char* json;
        const char* expected;  // a piece of the message
    };
    // Objects are named by their path from the root, so B inside A is "A/B", while field paths
    // follow the component type. In the buddy cases B is a second root: "A/B" finds no object at
    // all, whereas "B" finds one that lacks an Everything.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","flag":true,"count":1}]}]})",
         R"(bad.json: object "A": Everything field "speed" is missing)"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Everything","flag":1,"count":1,"speed":1}]}]}]})",
         R"(bad.json: object "A/B": Everything field "flag" should be a boolean, not an integer)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","flag":true,"count":1.5,"speed":1}]}]})",
         R"(field "count" should be an integer, not a number)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","flag":true,"count":1,"speed":1,"sped":2}]}]})",
         R"(object "A": Everything has no field "sped")"},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","flag":true,"count":1,"speed":1,"spring":{"stiffness":"x"}}]}]})",
         R"(field "spring.stiffness" should be a number, not a string)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","flag":true,"count":1,"speed":1,"names":["a",3]}]}]})",
         R"(field "names[1]" should be a string, not an integer)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","flag":true,"count":1,"speed":1,"offset":[1,2]}]}]})",
         R"(field "offset" should be an array of 3 numbers, not an array)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","flag":true,"count":1,"speed":1,"target":"A/Nope"}]}]})",
         R"(reference from object "A" Everything field "target" to "A/Nope": no such object)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","flag":true,"count":1,"speed":1,"buddy":"A/B"}]},)"
         R"({"name":"B"}]})",
         R"(to "A/B": no such object)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Everything","flag":true,"count":1,"speed":1,"buddy":"B"}]},)"
         R"({"name":"B"}]})",
         R"(to "B": that object has no such component)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Needy","partner":null,"crowd":[]}]}]})",
         R"(object "A": Needy field "partner" should be a path or "#id" (it is required), not null)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Needy","partner":"A","crowd":["A",null]}]}]})",
         R"(Needy field "crowd[1]" should be a path or "#id" (it is required), not null)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Needy","partner":"A","crowd":[],"enabled":"no"}]}]})",
         R"(Needy field "enabled" should be a boolean, not a string)"},
        {R"({"objects":[{"name":"A","components":[{"type":"Wobble"}]}]})",
         R"(object "A": unknown component type "Wobble")"},
        {R"({"objects":[{"name":"A","actve":false}]})", R"(object "A": unknown key "actve")"},
        {R"({"objects":[{"name":"A","id":"x"},{"name":"B","id":"x"}]})", R"(id "x" is used twice)"},
        {R"({"objects":[{"nam":"A"}]})", R"(needs a "name" string)"},
        {R"({"objects":[{"name":"A","transform":{"position":"up"}}]})",
         R"(object "A": Transform field "position" should be an array of 3 numbers, not a string)"},
        {R"({"objects":[{"name":"A"}], "extra": 1})", R"(bad.json: unknown key "extra")"},
        {R"({"objects":[{"name":"A"})", R"(bad.json: not valid JSON)"},
        {R"([])", R"(an "objects" array)"},
    };
    for (const Case& c : cases) {
        // A new runtime for each case gives an empty scene, so the root count after the refusal
        // can be compared with zero.
        RuntimeFixture fixture;
        engine::Scene& scene = fixture.runtime.ActiveScene();
        std::string error;
        EXPECT_FALSE(engine::BuildScene(c.json, "bad.json", scene, &error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "data:     " << c.json << "\nexpected: " << c.expected << "\nactual:   " << error;
        EXPECT_EQ(scene.RootCount(), 0u) << "a failed build leaves nothing behind";
    }
}

// A behaviour may start switched off; it wakes with its object but is not enabled.
TEST(SceneLoader, ABehaviourCanStartSwitchedOff) {
    RegisterOnce();
    RuntimeFixture fixture;
    engine::Scene& scene = fixture.runtime.ActiveScene();
    std::string error;
    // Needy's Fields never visits "enabled", yet the key is accepted here, so the loader handles
    // it for behaviours apart from their own fields. The partner "A" is the very object that holds
    // the component.
    ASSERT_TRUE(engine::BuildScene(
        R"({"objects":[{"name":"A","components":[{"type":"Needy","partner":"A","crowd":["A"],)"
        R"("enabled":false},{"type":"Probe","enabled":true}]}]})",
        "off.json", scene, &error))
        << error;
    GameObject* a = scene.Find("A");
    fixture.runtime.Activate(*a);
    EXPECT_FALSE(a->GetComponent<Needy>()->Enabled());
    // The object itself is active after Activate, so it is the behaviour's own switch that makes
    // this false.
    EXPECT_FALSE(a->GetComponent<Needy>()->IsActiveAndEnabled());
    EXPECT_TRUE(a->GetComponent<Probe>()->Enabled());
}

// "children" nested `depth` levels deep: a root named L1 holding L2 ... down to L<depth>.
std::string Nested(int depth) {
    std::string json;
    // Each pass opens one object and its child list. For depth 2 the text is then
    // {"name":"L1","children":[{"name":"L2","children":[ and still has to be trimmed and closed.
    for (int level = 1; level <= depth; ++level)
        json += R"({"name":"L)" + std::to_string(level) + R"(","children":[)";
    // Cuts the child list opened for the deepest object, which has no children. The depth must be
    // at least 1: with 0 the text is empty, the subtraction wraps around and resize throws.
    json.resize(json.size() - std::string(R"(,"children":[)").size());
    json += "}";
    // Closes the levels above the deepest one, so it runs depth - 1 times. For depth 2 the result
    // is {"name":"L1","children":[{"name":"L2"}]}.
    for (int level = 1; level < depth; ++level)
        json += "]}";
    return json;
}

TEST(SceneLoader, ObjectsNestAtMostTheDepthLimit) {
    RegisterOnce();
    {
        RuntimeFixture fixture;
        std::string error;
        // The limit itself is still allowed, both for a scene and for a prefab, whose root counts
        // as the first level.
        EXPECT_TRUE(engine::BuildScene(R"({"objects":[)" + Nested(engine::MAX_OBJECT_DEPTH) + "]}",
                                       "deep.json", fixture.runtime.ActiveScene(), &error))
            << error;
        EXPECT_NE(engine::Prefab::Parse(Nested(engine::MAX_OBJECT_DEPTH), "deep.json", &error),
                  nullptr)
            << error;
    }
    // One level more, and a tree deep enough to overflow the stack of a recursive build.
    for (const int depth : {engine::MAX_OBJECT_DEPTH + 1, 30000}) {
        SCOPED_TRACE(depth);
        RuntimeFixture fixture;
        std::string path;
        // Builds "L1/L2/..." down to the last permitted level. The refusal names that object, the
        // one whose children go too deep, so both depths tried here give the same message. The
        // number 64 is spelled out in the expected text and has to change together with
        // MAX_OBJECT_DEPTH.
        for (int level = 1; level <= engine::MAX_OBJECT_DEPTH; ++level)
            path += (level > 1 ? "/L" : "L") + std::to_string(level);
        const std::string expected =
            R"(deep.json: object ")" + path +
            R"(": children nest deeper than the 64 levels an object may have)";
        std::string error;
        EXPECT_FALSE(engine::BuildScene(R"({"objects":[)" + Nested(depth) + "]}", "deep.json",
                                        fixture.runtime.ActiveScene(), &error));
        EXPECT_EQ(error, expected);
        EXPECT_EQ(engine::Prefab::Parse(Nested(depth), "deep.json", &error), nullptr);
        EXPECT_EQ(error, expected);
    }
}

TEST(SceneLoader, PrefabCopiesAreIndependentAndKeepTheirInnerReferences) {
    RegisterOnce();
    RuntimeFixture fixture;
    std::string error;
    // Paths inside a prefab start with the name of its own root, hence "Pattern/Piece".
    auto prefab = engine::Prefab::Parse(R"({
        "name": "Pattern", "transform": { "position": [0, 3, 0], "rotation": [0, 0, 90] },
        "components": [ { "type": "Everything", "flag": true, "count": 1, "speed": 1,
                          "target": "Pattern/Piece" } ],
        "children": [ { "name": "Piece", "components": [ { "type": "Probe" } ] } ] })",
                                        "pattern.json", &error);
    ASSERT_TRUE(prefab) << error;
    EXPECT_EQ(prefab->Name(), "Pattern");
    EXPECT_EQ(TheJournal().Joined(), "") << "the template never wakes";
    EXPECT_EQ(fixture.runtime.FindObjectOfType<Everything>(true), nullptr)
        << "the template is in no loaded scene";

    GameObject* slot = GameObject::Create("slot");
    slot->transform->SetPosition({0, 35, 0});
    GameObject* a = prefab->Instantiate(slot->transform);
    GameObject* b = prefab->Instantiate(slot->transform);
    auto* ea = a->GetComponent<Everything>();
    auto* eb = b->GetComponent<Everything>();
    // A reference to an object inside the template must lead to the matching object in the same
    // copy. If it still pointed at the template's Piece or the other copy's, these comparisons
    // would fail.
    EXPECT_EQ(ea->target.Get(), a->FindChild("Piece"));
    EXPECT_EQ(eb->target.Get(), b->FindChild("Piece"));
    // The slot is at height 35 and the pattern's own position adds 3. The prefab's position is
    // thus kept as local to the parent it is given.
    EXPECT_NEAR(a->transform->Position().y, 38.0f, 1e-5);
    EXPECT_NEAR(a->transform->LocalEulerAngles().z, 90.0f, 1e-3);
    // Changing one copy must reach neither its sibling nor the template, since later copies are
    // made from the template.
    ea->count = 99;
    EXPECT_EQ(eb->count, 1);
    EXPECT_EQ(prefab->Root().GetComponent<Everything>()->count, 1);
    // Each copy has two probes, the Everything on Pattern and the Probe on Piece, so two copies
    // give four pairs.
    EXPECT_EQ(TheJournal().Joined(),
              "P.Awake P.OnEnable P.Awake P.OnEnable P.Awake P.OnEnable P.Awake P.OnEnable");

    EXPECT_FALSE(engine::Prefab::Parse(R"({"name":"X","components":[{"type":"Everything"}]})",
                                       "x.json", &error));
    EXPECT_NE(error.find("x.json: object \"X\": Everything field \"flag\" is missing"),
              std::string::npos)
        << error;
}

TEST(SceneLoader, CopyOfALiveObjectKeepsOutsideReferencesAndState) {
    RegisterOnce();
    RuntimeFixture fixture;
    GameObject* outside = GameObject::Create("outside");
    GameObject* original = GameObject::Create("fish");
    original->SetActive(false);
    auto* e = original->AddComponent<Everything>();
    // These two references need opposite treatment. The target lies outside the copied object and
    // must stay the same, while buddy points at the component itself and must lead to the new
    // component in the copy.
    e->target = outside;
    e->buddy = e;
    e->count = 5;
    e->weights = {{"x", 1.0f}, {"y", -2.0f}};
    // A new Everything starts with "pal", so the copy has to carry over the empty state too;
    // skipping empty values would leave "pal" behind.
    e->nickname = std::nullopt;
    e->word = "after the empty one";
    e->SetEnabled(false);
    GameObject* copy = engine::Instantiate(*original);
    auto* c = copy->GetComponent<Everything>();
    EXPECT_EQ(c->weights, e->weights);
    EXPECT_EQ(c->nickname, std::nullopt);
    EXPECT_EQ(c->word, e->word);
    EXPECT_EQ(c->target.Get(), outside);
    EXPECT_EQ(c->buddy.Get(), c);
    EXPECT_EQ(c->count, 5);
    EXPECT_FALSE(c->Enabled());
    EXPECT_FALSE(copy->ActiveSelf());
}

TEST(SceneLoader, SceneFileLoadsInTheBackgroundOverSeveralFrames) {
    RegisterOnce();
    RuntimeFixture fixture;
    const auto dir = std::filesystem::temp_directory_path() / "lily_scene_test";
    std::filesystem::create_directories(dir);
    std::string objects;
    for (int i = 0; i < 10; ++i) {
        // The comma goes before each entry except the first, because JSON allows none after the
        // last.
        objects += std::string(i ? "," : "") + R"({"name":"o)" + std::to_string(i) +
                   R"(","components":[{"type":"Probe"}]})";
    }
    // The stream is a temporary, destroyed at the end of the statement, so the file is written out
    // and closed before any load opens it.
    std::ofstream(dir / "game.json") << R"({"objects":[)" + objects + "]}";
    // The first object is valid and the second has a number for its name, so the fault comes after
    // good data.
    std::ofstream(dir / "broken.json") << R"({"objects":[{"name":"a"},{"name":3}]})";
    // LoadSceneAsync picks from this list by position: 0 loads, 1 has bad content and 2 names a
    // file that was not written.
    fixture.runtime.SetBuildList({(dir / "game.json").string(), (dir / "broken.json").string(),
                                  (dir / "missing.json").string()});
    // Has to be set before the first load, as the runtime gets its loading job from here. The job
    // needs only the path, so the index is ignored.
    fixture.runtime.SetSceneLoader(
        [](int, const std::string& path) { return engine::MakeSceneLoadJob(path); });

    auto op = fixture.runtime.LoadSceneAsync(0);
    int frames = 0;
    // The cap of 100 frames ends the loop even if the load never finishes.
    while (!op->isDone && frames < 100) {
        fixture.Frames(1);
        ++frames;
    }
    EXPECT_FALSE(op->failed);
    EXPECT_GE(frames, 3) << "spread over frames";
    // The scene takes its name from the file name without the extension.
    EXPECT_EQ(fixture.runtime.ActiveScene().Name(), "game");
    EXPECT_EQ(fixture.runtime.ActiveScene().RootCount(), 10u);

    for (int index : {1, 2}) {
        auto bad = fixture.runtime.LoadSceneAsync(index);
        for (int i = 0; i < 10 && !bad->isDone; ++i)
            fixture.Frames(1);
        EXPECT_TRUE(bad->failed) << index;
        EXPECT_EQ(fixture.runtime.ActiveScene().Name(), "game") << "a failed load keeps the scene";
    }
    std::filesystem::remove_all(dir);
}
