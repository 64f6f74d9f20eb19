// What the interface draws besides images and text: a skeleton at the canvas's scale, and a
// screen blur in the drawing order, behind what follows it.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/render/ScreenBlur.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using uitest::Place;
using uitest::UiScene;

// One red square a unit wide on the root, and a green one above it on a bone one unit up.
constexpr const char* FIGURE = R"({"name": "figure",
    "bones": [{"name": "root"}, {"name": "top", "parent": "root", "y": 1}],
    "slots": [{"name": "body", "bone": "root", "attachment": "body"},
              {"name": "hat", "bone": "top", "attachment": "hat"}],
    "skins": {"default": {"body": {"body": {"image": "red", "width": 1, "height": 1}},
                          "hat": {"hat": {"image": "green", "width": 1, "height": 1}}}}})";

engine::SkeletonRenderer* Figure(UiScene& ui, float unitScale) {
    for (const auto& [name, color] :
         {std::pair{"red", glm::vec4(1, 0, 0, 1)}, std::pair{"green", glm::vec4(0, 1, 0, 1)}})
        ui.render.Sprites().Add(
            engine::Sprite::FromTexture(name, engine::Texture::Solid(name, 8, 8, color)));
    std::string error;
    auto data = engine::ParseSkeletonData(FIGURE, "figure", "figure", error);
    EXPECT_NE(data, nullptr) << error;
    engine::GameObject* object = ui.Node("Frog", nullptr, Place::Centered({0, 0}, {100, 100}));
    auto* renderer = object->AddComponent<engine::SkeletonRenderer>();
    renderer->SetSkeletonData(data);
    object->AddComponent<engine::SkeletonGraphic>()->SetUnitScale(unitScale);
    return renderer;
}

glm::vec3 Rgb(glm::u8vec4 pixel) {
    return glm::vec3(pixel) / 255.0f;
}

TEST(SkeletonGraphic, DrawsTheFigureAtTheCanvasScaleWithItsTintAndStaysOutOfTheWorld) {
    UiScene ui;  // two canvas units a pixel
    engine::SkeletonRenderer* figure = Figure(ui, 100.0f);
    ui.Frame();
    EXPECT_FALSE(figure->Enabled()) << "the world would draw the figure a second time";
    const glm::vec2 middle = ui.Screen({0, 0});
    const int x = static_cast<int>(middle.x), y = ui.SCREEN_H - static_cast<int>(middle.y);
    // 100 canvas units a skeleton unit: the body is 50 pixels wide, the hat 50 above it.
    EXPECT_NEAR(Rgb(ui.Pixel(x, y)).r, 1.0f, 0.02f);
    EXPECT_NEAR(Rgb(ui.Pixel(x, y - 50)).g, 1.0f, 0.02f);
    EXPECT_EQ(Rgb(ui.Pixel(x + 40, y)), glm::vec3(0.0f));

    // A change of the figure (its tint) shows in the next frame, cached canvas or not.
    figure->color = {0.35f, 0.35f, 0.35f, 1.0f};
    ui.Frame();
    EXPECT_NEAR(Rgb(ui.Pixel(x, y)).r, 0.35f, 0.02f);
    ui.SaveIfFailed("skeleton_graphic.png");
}

TEST(InterfaceBlur, BlursWhatIsDrawnBeforeItOnlyWhileOn) {
    UiScene ui;
    ui.Panel("Below", nullptr, Place::Centered({0, 0}, {200, 200}), {1, 0, 0, 1});
    engine::GameObject* overlay = ui.Node("Overlay", nullptr, Place::Stretch());
    auto* blur = overlay->AddComponent<engine::ScreenBlur>();
    blur->dimColor = {0, 0, 0, 0.3f};
    ui.Panel("Message", overlay->transform, Place::Centered({0, 0}, {100, 100}), {0, 1, 0, 1});

    // Commands of the frame: 'T' triangles, 'B' a blur, 'C' a clear.
    auto commands = [&] {
        std::string kinds;
        for (const engine::DrawCommand& c : ui.render.LastFrame().Commands())
            kinds += c.type == engine::DrawCommand::Type::Blur        ? 'B'
                     : c.type == engine::DrawCommand::Type::Triangles ? 'T'
                                                                      : 'C';
        return kinds;
    };
    ui.Frame();
    EXPECT_EQ(commands(), "CTBT");
    const auto& list = ui.render.LastFrame().Commands();
    EXPECT_EQ(list[2].iterations, 3);
    EXPECT_FLOAT_EQ(list[2].spread, 0.6f);
    EXPECT_FLOAT_EQ(list[2].color.a, 0.3f);
    // The message itself stays sharp and green; the panel below it is dimmed.
    const glm::vec2 middle = ui.Screen({0, 0});
    const int x = static_cast<int>(middle.x), y = ui.SCREEN_H - static_cast<int>(middle.y);
    EXPECT_NEAR(Rgb(ui.Pixel(x, y)).g, 1.0f, 0.02f);
    EXPECT_LT(Rgb(ui.Pixel(x + 40, y)).r, 0.8f);

    blur->SetEnabled(false);
    ui.Frame();
    EXPECT_EQ(commands(), "CT") << "a switched-off blur still draws (the cached build kept it)";
    blur->SetEnabled(true);
    blur->iterations = 0;
    blur->dimColor.a = 0.0f;
    ui.Frame();
    EXPECT_EQ(commands(), "CT") << "a blur of no strength is drawn";
    blur->iterations = 2;
    ui.Frame();
    EXPECT_EQ(commands(), "CTBT");
    EXPECT_EQ(ui.render.LastFrame().Commands()[2].iterations, 2);
}

}  // namespace
