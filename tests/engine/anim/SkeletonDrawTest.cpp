// Skeletons on screen: the render module draws each batch with its sprite where the bones put
// it, in the renderer's sorting order, with skin and tint applied.

#include <gtest/gtest.h>

#include "AnimRenderSupport.h"

using namespace animtest;
using rendertest::BLACK;
using rendertest::BLUE;
using rendertest::ColorNear;
using rendertest::GREEN;
using rendertest::MAGENTA;
using rendertest::RED;
using rendertest::WHITE;

namespace {

// A totem: a body on the root and a flag on an arm three units right, turned a quarter up, so
// the flag's length runs upwards. Skins swap the flag's picture; one names an image that does
// not exist.
constexpr const char* TOTEM = R"({"name": "totem",
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 3, "rotation": 90}],
    "slots": [{"name": "body", "bone": "root", "attachment": "body"},
              {"name": "flag", "bone": "arm", "attachment": "flag"}],
    "skins": {
      "default": {"body": {"body": {"image": "split", "width": 2, "height": 2}},
                  "flag": {"flag": {"image": "green", "x": 1, "width": 2, "height": 1}}},
      "blue": {"flag": {"flag": {"image": "blue", "x": 1, "width": 2, "height": 1}}},
      "broken": {"flag": {"flag": {"image": "missing", "x": 1, "width": 2, "height": 1}}}}})";

class SkeletonDrawTest : public AnimRenderFixture, public testing::Test {
protected:
    SkeletonDrawTest() {
        // Red over blue, rows from the top as image files hold them.
        auto split = engine::Texture::Create(
            "split", 10, 10, rendertest::Pixels(10, 10, [](int, int y) {
                return y < 5 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1);
            }));
        module.Sprites().Add(engine::Sprite::FromTexture("split", split, 10.0f));
        module.Sprites().Add(rendertest::SolidSprite("green", {0, 1, 0, 1}));
        module.Sprites().Add(rendertest::SolidSprite("blue", {0, 0, 1, 1}));
        engine::AnimationLibrary::Global().AddSkeleton(Skeleton(TOTEM));

        // The totem stands at (-2, -1): its body covers x -3..-1, y -2..0, and its flag
        // x 0.5..1.5, y -1..1.
        engine::GameObject* object = engine::GameObject::Create("Totem");
        object->transform->SetPosition({-2, -1, 0});
        totem = object->AddComponent<engine::SkeletonRenderer>();
        totem->skeleton.name = "totem";
        totem->sortingOrder = 1;
        // Made later, so it would cover the flag if sorting order were ignored.
        Sprite("Card", rendertest::SolidSprite("card", {1, 1, 1, 1}, {2, 2}), {1, 0, 0});
    }

    struct Probe {
        glm::vec3 world;
        glm::vec3 color;
    };
    void ExpectPixels(std::initializer_list<Probe> probes) {
        for (const Probe& probe : probes)
            EXPECT_TRUE(ColorNear(PixelAt(probe.world), probe.color))
                << "at (" << probe.world.x << ", " << probe.world.y << ")";
    }

    engine::SkeletonRenderer* totem = nullptr;
};

TEST_F(SkeletonDrawTest, BonesPlaceTheSpritesUprightAndAboveLowerSortingOrders) {
    Frames(1);
    ExpectPixels({{{-2, -0.5f, 0}, RED},    // the top of the image at the top of the quad
                  {{-2, -1.5f, 0}, BLUE},   //
                  {{-3.5f, -1, 0}, BLACK},  // left of the body
                  {{1, 0.8f, 0}, GREEN},    // the flag, along the turned arm
                  {{1, -0.8f, 0}, GREEN},   //
                  {{1.8f, 0, 0}, WHITE},    // the card beside the flag's narrow side
                  {{1, 1.4f, 0}, BLACK}});  // above the flag's end
    const engine::Bounds bounds = totem->GetBounds();
    EXPECT_NEAR(bounds.min.x, -3.0f, 1e-4f);
    EXPECT_NEAR(bounds.min.y, -2.0f, 1e-4f);
    EXPECT_NEAR(bounds.max.x, 1.5f, 1e-4f);
    EXPECT_NEAR(bounds.max.y, 1.0f, 1e-4f);

    // Moving the object moves the figure; a bone moved by code shows next frame.
    totem->transform->SetPosition({-2, -2, 0});
    totem->FindBone("arm")->rotation = 0.0f;  // the flag now lies along x: 1..3, -2.5..-1.5
    Frames(1);
    ExpectPixels({{{-2, -1.5f, 0}, RED}, {{2.5f, -2, 0}, GREEN}, {{1, 0.8f, 0}, WHITE}});
}

TEST_F(SkeletonDrawTest, SkinsAndTintChangeWhatIsDrawn) {
    rendertest::LogCapture log;
    struct Case {
        const char* skin;
        glm::vec4 tint;
        glm::vec3 body, flag;
    };
    const Case cases[] = {
        {"", {1, 1, 1, 1}, RED, GREEN},
        {"blue", {1, 1, 1, 1}, RED, BLUE},
        {"blue", {0.5f, 1, 1, 1}, {0.5f, 0, 0}, BLUE},
        {"broken", {1, 1, 1, 1}, RED, MAGENTA},  // a missing image is loud, not absent
        {"", {1, 1, 1, 0}, BLACK, WHITE},        // see-through: the card shows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "skin '" << c.skin << "' tint " << c.tint.r << " " << c.tint.a);
        ASSERT_TRUE(totem->SetSkin(c.skin));
        totem->color = c.tint;
        Frames(1);
        ExpectPixels({{{-2, -0.5f, 0}, c.body}, {{1, 0.8f, 0}, c.flag}});
    }
    EXPECT_TRUE(log.Contains("sprite 'missing'"));
}

}  // namespace
