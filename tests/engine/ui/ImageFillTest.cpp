/*
 * Draws images to a small screen, reads the pixels back and checks where colour ended up, for
 * filled and for sliced images. A shot runs one frame and then copies the screen, so settings must
 * be made before it. Fill cases measure the lit share of each quarter of the image, while other
 * tests probe single pixels next to an expected edge. A last test hands components numbers as
 * scene data would and checks that values outside an enumeration are replaced and logged.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Image;
using uitest::Place;
using uitest::UiScene;

namespace {

constexpr int SIZE = 200;  // screen and reference: one canvas unit per pixel

// The scene's interface drawn as the game draws it, on black.
struct Picture {
    // Four bytes a pixel, rows from the top down.
    std::vector<std::uint8_t> rgba;
    // From the top-left.
    glm::u8vec4 Pixel(int x, int y) const {
        // Both coordinates must lie in 0..199, as nothing checks them here. Pixel (60, 120) starts
        // at byte (120 * 200 + 60) * 4 = 96240.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * SIZE + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};
Picture Shoot(UiScene& ui) {
    // The frame has to run before the read, or the pixels would show the state before the latest
    // change.
    ui.Frame();
    return {ui.backend->ReadPixels()};
}

// A sprite of the whole texture made from rows of pixels, top first.
std::shared_ptr<engine::Sprite> SpriteOf(const char* name, int width, int height,
                                         const std::function<glm::vec4(int, int)>& colorAt) {
    return engine::Sprite::FromTexture(
        name,
        engine::Texture::Create(name, width, height, rendertest::Pixels(width, height, colorAt)));
}

// The share of pixels in a box (top-left pixel coordinates) that are lit.
float Lit(const Picture& picture, int x0, int y0, int x1, int y1) {
    // The box is half open: x1 and y1 are not counted. It must hold at least one pixel, or the
    // share would be 0 divided by 0.
    int lit = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::u8vec4 p = picture.Pixel(x, y);
            // A pixel is lit when its channels average more than 128. White (sum 765) counts, but
            // pure red (sum 255) does not, so this measure suits white images alone.
            lit += (p.r + p.g + p.b) > 3 * 128 ? 1 : 0;
            ++all;
        }
    }
    return static_cast<float>(lit) / static_cast<float>(all);
}

// The image covers 50..150 on both axes; its quadrants, clear of the edges between them.
struct Quadrants {
    float lowerLeft, upperLeft, upperRight, lowerRight;
};
// Each box is 44 by 44 pixels and stays 3 pixels away from the image's edges at 50 and 150 and
// from its middle at 100, so blended edge pixels do not count. Rows grow downwards, so the lower
// boxes have the larger y.
Quadrants Measure(const Picture& picture) {
    return {Lit(picture, 53, 103, 97, 147), Lit(picture, 53, 53, 97, 97),
            Lit(picture, 103, 53, 147, 97), Lit(picture, 103, 103, 147, 147)};
}

class FilledImage : public testing::Test {
protected:
    FilledImage() : ui_({SIZE, SIZE}) {
        ui_.canvas->SetReferenceResolution({SIZE, SIZE});
        image_ = ui_.Panel("Ring", nullptr, Place::Centered({0, 0}, {100, 100}));
        // The fill method, origin and direction are left at their defaults. The test of the exact
        // angle relies on these being radial, bottom and clockwise.
        image_->SetType(Image::Type::Filled);
    }
    UiScene ui_;
    Image* image_ = nullptr;
};

TEST_F(FilledImage, RadialAndHorizontalFillsCoverTheirShare) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        Image::FillOrigin origin;
        bool clockwise;
        float amount;
        Quadrants lit;  // 1 = filled, 0 = empty
    };
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    // Clockwise from the bottom the fill passes the lower left, upper left, upper right and lower
    // right quarters in turn, so 0.75 leaves just the lower right one empty. Anticlockwise it
    // enters the lower right first.
    const std::vector<Case> cases = {
        {"radial 0.25 from the bottom, clockwise",
         M::Radial360,
         O::Bottom,
         true,
         0.25f,
         {1, 0, 0, 0}},
        {"radial 0.75 from the bottom, clockwise",
         M::Radial360,
         O::Bottom,
         true,
         0.75f,
         {1, 1, 1, 0}},
        {"radial 0.25 from the bottom, anticlockwise",
         M::Radial360,
         O::Bottom,
         false,
         0.25f,
         {0, 0, 0, 1}},
        {"radial 0.25 from the top, clockwise", M::Radial360, O::Top, true, 0.25f, {0, 0, 1, 0}},
        {"radial full", M::Radial360, O::Bottom, true, 1.0f, {1, 1, 1, 1}},
        {"radial empty", M::Radial360, O::Bottom, true, 0.0f, {0, 0, 0, 0}},
        {"horizontal half from the left", M::Horizontal, O::Left, true, 0.5f, {1, 1, 0, 0}},
        {"horizontal half from the right", M::Horizontal, O::Right, true, 0.5f, {0, 0, 1, 1}},
        {"horizontal above one is full", M::Horizontal, O::Left, true, 1.7f, {1, 1, 1, 1}},
        {"horizontal below zero is empty", M::Horizontal, O::Left, true, -0.3f, {0, 0, 0, 0}},
    };
    // One image serves all the cases, so each round sets all four fill properties and nothing
    // carries over from the case before.
    for (const Case& c : cases) {
        image_->SetFillMethod(c.method);
        image_->SetFillOrigin(c.origin);
        image_->SetFillClockwise(c.clockwise);
        image_->SetFillAmount(c.amount);
        // The stored amount must itself be limited to 0..1, not just the drawing: 1.7 and -0.3 may
        // not be read back.
        EXPECT_GE(image_->FillAmount(), 0.0f);
        EXPECT_LE(image_->FillAmount(), 1.0f);
        const Picture picture = Shoot(ui_);
        const Quadrants q = Measure(picture);
        const float expected[4] = {c.lit.lowerLeft, c.lit.upperLeft, c.lit.upperRight,
                                   c.lit.lowerRight};
        const float got[4] = {q.lowerLeft, q.upperLeft, q.upperRight, q.lowerRight};
        const char* names[4] = {"lower left", "upper left", "upper right", "lower right"};
        // The tolerance of 0.02 lets about 38 of a box's 1936 pixels be wrong.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], expected[i], 0.02f) << c.what << ", " << names[i];
        ui_.SaveIfFailed("/tmp/lily_fill_failure.png");
    }
}

TEST_F(FilledImage, RadialFillSweepsFromItsOriginAtTheExactAngle) {
    // An eighth from the bottom, clockwise: the wedge between six o'clock and half past seven.
    image_->SetFillAmount(0.125f);
    const Picture picture = Shoot(ui_);
    EXPECT_GT(picture.Pixel(97, 140).r, 128) << "just past six o'clock";
    EXPECT_LT(picture.Pixel(103, 140).r, 128) << "just before six o'clock";
    // An eighth of a turn is 45 degrees from straight down. This pixel is 30 left of and 45 below
    // the centre, about 34 degrees, so it is filled. The next one is 40 left and 20 below, about
    // 63 degrees, so it is not.
    EXPECT_GT(picture.Pixel(70, 145).r, 128) << "below the diagonal";
    EXPECT_LT(picture.Pixel(60, 120).r, 128) << "above the diagonal";
    EXPECT_LT(picture.Pixel(100, 40).r, 128) << "outside the image";
}

TEST_F(FilledImage, HorizontalFillCropsTheSpriteInsteadOfSquashingIt) {
    // Left half red, right half blue.
    image_->SetSprite(SpriteOf("halves", 2, 1, [](int x, int) {
        return x == 0 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1);
    }));
    image_->SetFillMethod(Image::FillMethod::Horizontal);
    image_->SetFillAmount(0.5f);
    const Picture picture = Shoot(ui_);
    // The filled half covers x from 50 to 100 and must show the left half of the sprite, all red.
    // Were the whole sprite squeezed into it, blue would begin at 75 and the probe at 95 would
    // fail.
    for (int x : {55, 75, 95}) {
        const glm::u8vec4 p = picture.Pixel(x, 100);
        EXPECT_GT(p.r, 200) << "x " << x;
        EXPECT_LT(p.b, 50) << "x " << x;
    }
    EXPECT_EQ(picture.Pixel(120, 100).b, 0) << "the blue half is not drawn";
}

TEST(SlicedImage, KeepsItsBorderAtSpriteSizeWhateverTheRectangle) {
    UiScene ui({SIZE, SIZE});
    ui.canvas->SetReferenceResolution({SIZE, SIZE});
    // A 30 x 30 frame: a 10-pixel red border around green.
    auto frame = SpriteOf("frame", 30, 30, [](int x, int y) {
        const bool border = x < 10 || y < 10 || x >= 20 || y >= 20;
        return border ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 1, 0, 1);
    });
    // The border is given in sprite pixels and matches the 10 red pixels painted on each side.
    frame->border = glm::vec4(10);
    // The sprite must be in the library before the image asks for it by name below.
    ui.render.Sprites().Add(frame);
    Image* image = ui.Panel("Frame", nullptr, Place::Centered({0, 0}, {100, 100}));
    image->SetSprite(std::string("frame"));
    image->SetType(Image::Type::Sliced);
    const Picture picture = Shoot(ui);
    struct Probe {
        int x, y;
        bool red;
    };
    // The image covers 50..150, so a border kept at 10 pixels ends at 60 and starts again at 140.
    // Plain stretching from 30 to 100 would make it about 33 pixels wide, and the probes at 63 and
    // 137 would turn red.
    for (const Probe& p : std::vector<Probe>{{52, 52, true},
                                             {57, 100, true},
                                             {100, 57, true},
                                             {143, 143, true},
                                             {63, 100, false},
                                             {100, 100, false},
                                             {137, 137, false}}) {
        const glm::u8vec4 c = picture.Pixel(p.x, p.y);
        EXPECT_EQ(c.r > 128, p.red) << "at " << p.x << ", " << p.y;
        EXPECT_EQ(c.g > 128, !p.red) << "at " << p.x << ", " << p.y;
    }

    // An unknown sprite draws the library's loud placeholder, and the library names it.
    uitest::LogCapture log;
    image->SetSprite(std::string("no_such_sprite"));
    // The message is expected from setting the name, before anything is drawn with it.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no_such_sprite"), std::string::npos);
    EXPECT_TRUE(rendertest::ColorNear(Shoot(ui).Pixel(100, 100), rendertest::MAGENTA));
}

}  // namespace

namespace {

// Reads whole numbers by field name, as scene data would hand them over; nothing else.
class NumberReader final : public engine::FieldVisitor {
public:
    explicit NumberReader(std::map<std::string, int> values) : values_(std::move(values)) {}
    // Reporting that it reads makes Fields store values into the component instead of handing them
    // out.
    bool IsReading() const override { return true; }

protected:
    void Value(const char* name, int& value, bool) override {
        // A field that is not in the map keeps the value it came with, and a null name is looked
        // up as an empty one.
        if (auto it = values_.find(name ? name : ""); it != values_.end()) value = it->second;
    }
    // The overrides from here on do nothing, so fields of other types, references, arrays and
    // structs stay as they are.
    void Value(const char*, bool&, bool) override {}
    void Value(const char*, float&, bool) override {}
    void Value(const char*, std::string&, bool) override {}
    void Value(const char*, glm::vec2&, bool) override {}
    void Value(const char*, glm::vec3&, bool) override {}
    void Value(const char*, glm::vec4&, bool) override {}
    void Reference(const char*, const engine::ReferenceSlot&, bool) override {}
    int BeginArray(const char*, int, bool) override { return -1; }
    void EndArray() override {}
    bool BeginStruct(const char*, bool) override { return false; }
    void EndStruct() override {}

private:
    std::map<std::string, int> values_;
};

TEST(InterfaceData, NumbersOutsideAnEnumerationFallBackToTheDefaultAndSaySo) {
    UiScene ui({SIZE, SIZE});
    Image* image = ui.Panel("Ring", nullptr, Place::Centered({0, 0}, {100, 100}));
    auto* text = ui.Node("Caption", nullptr, Place::Centered({0, 0}, {100, 100}))
                     ->AddComponent<engine::Text>();
    uitest::LogCapture log;
    // The numbers 7 and -1 fall outside on either side and are replaced by the defaults. The 2 is
    // a valid origin and must survive next to them.
    NumberReader imageData({{"imageType", 7}, {"fillMethod", -1}, {"fillOrigin", 2}});
    image->Fields(imageData);
    NumberReader textData({{"alignment", 9}, {"fontSize", 30}});
    text->Fields(textData);
    EXPECT_EQ(image->GetType(), Image::Type::Simple);
    EXPECT_EQ(image->GetFillMethod(), Image::FillMethod::Radial360);
    EXPECT_EQ(image->GetFillOrigin(), Image::FillOrigin::Top) << "in range: kept";
    EXPECT_EQ(text->Alignment(), engine::TextAnchor::UpperLeft);
    EXPECT_EQ(text->FontSize(), 30);
    // Three of the five numbers are refused: imageType, fillMethod and alignment. The valid
    // fillOrigin and fontSize log nothing.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("Canvas/Ring"), std::string::npos);
    EXPECT_NE(log.lines[0].find("imageType"), std::string::npos);
    // The image's fields are read before the text's, so the alignment message comes last.
    EXPECT_NE(log.lines[2].find("alignment"), std::string::npos);
    ui.Frame();  // and it draws
}

}  // namespace
