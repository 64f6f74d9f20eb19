// The game's scene files as the content build copied them: they build with every engine
// component type and no logged complaint, the objects the game's components will reach are
// where the game expects them, and every image they name was packed.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/app/EngineModules.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/GameComponents.h"
#include "tools/scenecheck/SceneCheck.h"

namespace {

std::string ScenePath(const std::string& name) {
    return std::string(LILY_SCENES_DIR) + "/" + name;
}

class SceneTest : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, while the component registry is global and outlives
    // it, so both registrations are repeated for every test. They come first because the scenes
    // name their components by type.
    void SetUp() override {
        engine::EngineModules::RegisterComponents(engine::ComponentRegistry::Global());
        RegisterGameComponents(engine::ComponentRegistry::Global());
        std::string error;
        assets_ = lily::SceneAssets::Open(LILY_ASSETS_DIR, &error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use assets_
        // without checking it for null.
        ASSERT_TRUE(assets_) << error;
    }

    // Builds a scene file and returns the scene it went into; every problem fails the test.
    engine::Scene& Build(const std::string& name) {
        const auto problems = lily::CheckSceneFile(ScenePath(name), runtime_, assets_.get());
        // ADD_FAILURE does not stop the test, so all problems are listed and the caller still gets
        // the active scene. That is why the tests check the objects they look up for null.
        for (const std::string& problem : problems)
            ADD_FAILURE() << problem;
        return runtime_.ActiveScene();
    }

    engine::Runtime runtime_;
    std::unique_ptr<lily::SceneAssets> assets_;
};

TEST_F(SceneTest, BothScenesBuildCleanlyAndNameOnlyPackedAssets) {
    for (const char* name : {"splash.json", "game.json"}) {
        SCOPED_TRACE(name);
        const auto sprites = lily::SpriteNames(Build(name));
        EXPECT_FALSE(sprites.empty());
        for (const std::string& sprite : sprites)
            EXPECT_TRUE(assets_->HasSprite(sprite)) << sprite;
    }
}

TEST_F(SceneTest, GameSceneHoldsTheStageObjectsWhereTheGameExpectsThem) {
    engine::Scene& scene = Build("game.json");

    // The slots are 70 apart, from 35 up to 35 + 5 * 70 = 385. These are whole numbers that a
    // float holds exactly, so the positions can be compared without a tolerance.
    const float slotHeights[] = {35, 105, 175, 245, 315, 385};
    for (int i = 0; i < 6; ++i) {
        const engine::GameObject* slot =
            scene.Find("PlayObjects/PatternLayout/Slot_" + std::to_string(i));
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_EQ(slot->transform->Position(), glm::vec3(0, slotHeights[i], 0)) << i;
    }
    // The loop has shown that six slots exist; the count shows that the layout has no further
    // child. The layout is used without a null check because every slot path found above runs
    // through it.
    EXPECT_EQ(scene.Find("PlayObjects/PatternLayout")->transform->ChildCount(), 6u);

    const engine::GameObject* moon = scene.Find("Moon");
    ASSERT_NE(moon, nullptr);
    EXPECT_EQ(moon->transform->Position(), glm::vec3(0, 17.108f, 0));
    // The frog waits in the egg, which hangs from the moon down to the frog's start.
    const engine::GameObject* egg = scene.Find("Moon/Egg");
    ASSERT_NE(egg, nullptr);
    // The egg is the moon's child but is expected at the frog's height, 17.108 - 1.72 = 15.388
    // below the moon. The tolerance leaves room for float rounding.
    EXPECT_NEAR(egg->transform->Position().y, 1.72f, 1e-4f);

    const engine::GameObject* frog = scene.Find("Frog");
    ASSERT_NE(frog, nullptr);
    EXPECT_TRUE(frog->CompareTag("FROG"));
    EXPECT_NEAR(frog->transform->Position().y, 1.72f, 1e-4f);
    for (const char* part :
         {"Frog/Body", "Frog/Trail", "Frog/Pointer/Shaft/HeadPos", "Frog/Pointer/Head"})
        EXPECT_NE(scene.Find(part), nullptr) << part;

    const engine::GameObject* camera = scene.Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->CompareTag("MainCamera"));
}

TEST_F(SceneTest, CanvasHoldsTheScreensInOrderWithOnlyTheMainMenuShown) {
    engine::Scene& scene = Build("game.json");
    const engine::GameObject* canvas = scene.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    // An entry's index is also the child index under Canvas, so reordering this list or the
    // scene's children breaks the match.
    const char* const screens[] = {"MainMenu",   "InGame",   "Pause", "GameOver",
                                   "StageClear", "Skin",     "Shop",  "Option",
                                   "BuyCoins",   "Language", "Credit"};
    // Fatal, because the loop below calls GetChild for every index in the list.
    ASSERT_EQ(canvas->transform->ChildCount(), std::size(screens));
    for (std::size_t i = 0; i < std::size(screens); ++i) {
        const engine::GameObject* root = canvas->transform->GetChild(i)->gameObject;
        EXPECT_EQ(root->name, screens[i]) << i;
        // Tests each root's own flag: true for MainMenu at index 0, false for the other ten.
        EXPECT_EQ(root->ActiveSelf(), i == 0) << screens[i];
    }
}

TEST_F(SceneTest, BrokenSceneIsRejectedNamingTheObjectAndField) {
    // The check must not wave through what the loader would only log: a bad field value, an
    // unknown field, an image that was never packed.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Camera","orthographicSize":"big"}]}]})",
         "orthographicSize"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Text","colour":[1,1,1,1]}]}]}]})",
         "A/B"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"SpriteRenderer","sprite":"no_such_art"}]}]}]})",
         "broken.json: A/B: SpriteRenderer: no image named 'no_such_art' in the built archives"},
        {R"({"objects":[{"name":"A","components":[{"type":"Text","alignment":42}]}]})",
         "alignment"},
        {R"({"objects":[)", "broken.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto problems = lily::CheckSceneText(c.json, "broken.json", runtime_, assets_.get());
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << problems.front();
    }
}

}  // namespace
