// Clips driving renderer properties: colours, sprites by name and material floats, written
// through the real frame loop.

#include <gtest/gtest.h>

#include "AnimRenderSupport.h"
#include "engine/assets/ComponentRegistry.h"

using namespace animtest;
using engine::GameObject;

namespace {

// A lamp that fades its green out, switches its picture at half time and fills its ring, with
// a shade child whose mesh fades out.
constexpr const char* LAMP_CLIP = R"({"length": 1, "curves": [
    {"property": "color.g", "keys": [[0, 1], [1, 0]]},
    {"property": "sprite", "keys": [[0, "lamp_off"], [0.5, "lamp_on"]]},
    {"property": "material._Progress", "keys": [[0, 0], [1, 1]]},
    {"path": "Shade", "property": "color.a", "keys": [[0, 1], [1, 0.5]]}]})";

class RenderAnimationTest : public AnimRenderFixture, public testing::Test {
protected:
    RenderAnimationTest() {
        engine::RegisterAnimComponents(engine::ComponentRegistry::Global());
        module.Sprites().Add(rendertest::SolidSprite("lamp_off", {1, 1, 1, 1}));
        module.Sprites().Add(rendertest::SolidSprite("lamp_on", {0, 1, 1, 1}));
        ring = engine::Material::Create("Ring");
        module.Materials().Add(ring);
    }
    std::shared_ptr<engine::Material> ring;
};

TEST_F(RenderAnimationTest, AClipTintsSwapsTheSpriteAndFillsItsOwnCopyOfTheMaterial) {
    GameObject* lamp = Sprite("Lamp", nullptr);
    auto* sprite = lamp->GetComponent<engine::SpriteRenderer>();
    sprite->SetSprite(std::string("lamp_off"));  // by name, as scene data gives it
    sprite->SetSharedMaterial(ring);
    GameObject* shade = GameObject::Create("Shade", lamp->transform);
    auto* mesh = shade->AddComponent<engine::MeshRenderer>();
    // Another lamp shares the ring material and must not fill with this one.
    GameObject* other = Sprite("Other", nullptr, {3, 0, 0});
    other->GetComponent<engine::SpriteRenderer>()->SetSharedMaterial(ring);

    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("glow", Clip(LAMP_CLIP));
    lamp->AddComponent<engine::Animator>()->SetController(controller);

    struct Step {
        int frames;
        float green, progress, shadeAlpha;
        const char* sprite;
    };
    const Step steps[] = {
        {1, 0.75f, 0.25f, 0.875f, "lamp_off"},
        {1, 0.5f, 0.5f, 0.75f, "lamp_on"},  // a text key holds from its own time
        {2, 0.0f, 1.0f, 0.5f, "lamp_on"},   // the end of a clip that plays once holds
    };
    float time = 0.0f;
    for (const Step& step : steps) {
        Frames(step.frames, 0.25f);
        time += 0.25f * static_cast<float>(step.frames);
        SCOPED_TRACE(testing::Message() << "at " << time << " s");
        EXPECT_NEAR(sprite->color.g, step.green, 1e-5f);
        EXPECT_FLOAT_EQ(sprite->color.r, 1.0f) << "other channels stay";
        EXPECT_EQ(sprite->SpriteName(), step.sprite);
        ASSERT_TRUE(sprite->GetSprite());
        EXPECT_FALSE(sprite->GetSprite()->placeholder);
        EXPECT_EQ(sprite->GetSprite()->name, step.sprite);
        EXPECT_NEAR(sprite->SharedMaterial()->GetFloat(engine::Material::PROGRESS), step.progress,
                    1e-5f);
        EXPECT_NEAR(mesh->color.a, step.shadeAlpha, 1e-5f);
    }
    EXPECT_NE(sprite->SharedMaterial(), ring) << "the clip wrote to the lamp's own copy";
    EXPECT_EQ(sprite->SharedMaterial()->name, "Ring (Instance)");
    EXPECT_FALSE(ring->HasFloat(engine::Material::PROGRESS)) << "the shared ring is untouched";
    EXPECT_EQ(other->GetComponent<engine::SpriteRenderer>()->SharedMaterial(), ring);
    // What was drawn: the cyan "on" picture with its green faded out leaves blue.
    EXPECT_TRUE(rendertest::ColorNear(PixelAt({0, 0, 0}), rendertest::BLUE));
}

}  // namespace
