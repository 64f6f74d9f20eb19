// Every engine component that scene data names is registered by its module and loads from a
// prefab with its fields.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Anim.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/Audio.h"
#include "engine/i18n/I18n.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Render.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Ui.h"
#include "tests/engine/core/Probe.h"

using engine::GameObject;

namespace {

// Fills the process-wide registry that ties type names in scene data to component classes. Both
// tests call it themselves, so either can run alone or first.
void RegisterEngineComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterPhysicsComponents(registry);
    engine::RegisterRenderComponents(registry);
    engine::RegisterAnimComponents(registry);
    engine::RegisterTerrainComponents(registry);
    engine::RegisterAudioComponents(registry);
    engine::RegisterUiComponents(registry);
    engine::RegisterI18nComponents(registry);
}

// The loader reads one component from this: {"type": TYPE, FIELDS}.
std::unique_ptr<engine::Prefab> ParseThing(const char* type, const char* fields,
                                           std::string* error) {
    // The fields text is pasted in after a comma, so it must hold at least one JSON member and no
    // outer braces. For TrailRenderer the component becomes {"type": "TrailRenderer", "time":
    // 0.3}.
    const std::string json = std::string(R"({"name": "Thing", "components": [{"type": ")") + type +
                             "\", " + fields + "}]}";
    return engine::Prefab::Parse(json, "thing.json", error);
}

// Keeps the lambdas in the table short: they take their parameter as auto, and calling
// object.GetComponent<T>() on it directly would need the template keyword if its type were
// dependent.
template <class T>
T* Get(const GameObject& object) {
    return object.GetComponent<T>();
}

TEST(PrefabComponents, EveryEngineComponentLoadsByItsNameWithItsFields) {
    struct Case {
        const char* type;
        const char* fields;  // beside "type" in the component's JSON
        // Reads back one field (null: loading it is the check).
        std::function<bool(const GameObject&)> arrived;
    };
    // Floats are compared with == on purpose: the number in the JSON and the literal in the check
    // round to the same float, so no tolerance is needed.
    const Case cases[] = {
        {"Camera", R"("orthographicSize": 7)",
         [](auto& o) { return Get<engine::Camera>(o)->orthographicSize == 7.0f; }},
        {"SpriteRenderer", R"("sprite": "dot", "sortingOrder": 2)",
         [](auto& o) {
             // The test provides no sprite called "dot"; what is read back is the name, not a
             // loaded image.
             auto* r = Get<engine::SpriteRenderer>(o);
             return r->SpriteName() == "dot" && r->sortingOrder == 2;
         }},
        {"MeshRenderer", R"("positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "indices": [0, 1, 2])",
         [](auto& o) { return Get<engine::MeshRenderer>(o)->mesh->indices.size() == 3; }},
        {"TrailRenderer", R"("time": 0.3)",
         [](auto& o) { return Get<engine::TrailRenderer>(o)->time == 0.3f; }},
        {"ParticleSystem", R"("sortingOrder": 5)",
         [](auto& o) { return Get<engine::ParticleSystem>(o)->sortingOrder == 5; }},
        {"ScreenBlur", R"("iterations": 3)",
         [](auto& o) { return Get<engine::ScreenBlur>(o)->iterations == 3; }},
        {"Animator", R"("controller": "frog", "speed": 2)",
         [](auto& o) {
             // The JSON gives the controller as a plain string, which ends up as the name inside
             // the controller reference.
             auto* a = Get<engine::Animator>(o);
             return a->controller.name == "frog" && a->speed == 2.0f;
         }},
        {"SkeletonRenderer", R"("skeleton": "frog", "skin": "frog_02", "sortingOrder": 4)",
         [](auto& o) {
             // The data key and the member differ here: "skin" in the JSON is stored in
             // initialSkin.
             auto* r = Get<engine::SkeletonRenderer>(o);
             return r->skeleton.name == "frog" && r->initialSkin == "frog_02" &&
                    r->sortingOrder == 4;
         }},
        {"PathTerrain", R"("points": [[0, 0], [1, 0], [1, 1]], "collider": 2)",
         [](auto& o) {
             // Enums are written as numbers in the data, so 2 has to arrive as Edge. Renumbering
             // TerrainColliderMode would change what existing data means.
             auto* t = Get<engine::PathTerrain>(o);
             return t->points.size() == 3 && t->collider == engine::TerrainColliderMode::Edge;
         }},
        {"RigidBody2D", R"("bodyType": 1, "mass": 3)",
         [](auto& o) {
             // bodyType 1 is Kinematic, again by number. The mass reads back as 3 although a
             // kinematic body does not respond to forces.
             auto* b = Get<engine::RigidBody2D>(o);
             return b->BodyType() == engine::RigidBodyType2D::Kinematic && b->Mass() == 3.0f;
         }},
        {"BoxCollider2D", R"("size": [2, 3], "isTrigger": true)",
         [](auto& o) {
             // A two-number array becomes a vec2. Both this and the flag are read back through
             // getters, not public fields.
             auto* c = Get<engine::BoxCollider2D>(o);
             return c->Size() == glm::vec2(2, 3) && c->IsTrigger();
         }},
        {"CircleCollider2D", R"("radius": 0.25, "material": {"bounciness": 0.5})",
         [](auto& o) {
             // The material is a nested object, and it may be partial: just bounciness is given
             // here.
             auto* c = Get<engine::CircleCollider2D>(o);
             return c->Radius() == 0.25f && c->Material().bounciness == 0.5f;
         }},
        {"PolygonCollider2D", R"("paths": [[[0, 0], [2, 0], [0, 2]]])",
         [](auto& o) { return Get<engine::PolygonCollider2D>(o)->Paths()[0].size() == 3; }},
        {"EdgeCollider2D", R"("points": [[0, 0], [2, 0], [2, 2]], "loop": true)",
         [](auto& o) {
             // Points are one list of pairs, whereas the polygon's paths above are a list of such
             // lists, one level deeper.
             auto* c = Get<engine::EdgeCollider2D>(o);
             return c->Points().size() == 3 && c->Loop();
         }},
        {"PhysicsSettings2D", R"("gravity": [0, -20])",
         [](auto& o) { return Get<engine::PhysicsSettings2D>(o)->gravity == glm::vec2(0, -20); }},
        {"AudioSource", R"("clip": "jump", "loop": true)", nullptr},
        {"LocalizedText", R"("term": "PLAY")", nullptr},
        {"Canvas", R"("sortingOrder": 1)", nullptr},
        {"RectTransform", R"("sizeDelta": [100, 50])", nullptr},
        {"Text", R"("text": "hello")", nullptr},
        {"Button", R"("interactable": false)", nullptr},
        {"ScrollRect", R"("vertical": false)", nullptr},
        {"EventSystem", R"("dragThreshold": 10)", nullptr},
    };

    // Declared before the loop so that it outlives each prefab, which is destroyed at the end of
    // its own iteration.
    enginetest::RuntimeFixture fixture;
    RegisterEngineComponents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string error;
        const auto prefab = ParseThing(c.type, c.fields, &error);
        // Stops the whole test on a failed load, because the lines below dereference the prefab.
        // The trace above adds the component's type to the failure.
        ASSERT_TRUE(prefab) << error;
        bool named = false;
        // Searches all the root's components instead of relying on a position, and asks the
        // registry for each name, so the mapping is checked from object back to name as well.
        for (const auto& component : prefab->Root().Components())
            named = named || engine::ComponentRegistry::Global().NameOf(*component) == c.type;
        EXPECT_TRUE(named) << "no component registered as " << c.type;
        // An empty std::function tests false here; calling one would throw std::bad_function_call.
        if (c.arrived) {
            EXPECT_TRUE(c.arrived(prefab->Root())) << c.fields;
        }
    }
}

// "type" names the component in data, so an image's own kind is "imageType"; an image with
// fields must load.
TEST(PrefabComponents, ImageLoads) {
    enginetest::RuntimeFixture fixture;
    RegisterEngineComponents();
    std::string error;
    // Checks only that loading succeeds; the loader's message is printed if it does not.
    EXPECT_TRUE(ParseThing("Image", R"("fillAmount": 0.5)", &error)) << error;
}

}  // namespace
