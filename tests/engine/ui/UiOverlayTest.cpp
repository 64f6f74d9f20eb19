// The interface on the screen through the render module: drawn over the world in the overlay
// step, flipped right way up, library sprites with their orientation and borders, and generated
// textures copied again when they change.

#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/ui/UiOverlay.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace fs = std::filesystem;
using rendertest::BLACK;
using rendertest::BLUE;
using rendertest::ColorNear;
using rendertest::GREEN;
using rendertest::RED;
using uitest::Place;

namespace {

constexpr int W = 200, H = 300;

// Places in canvas units, which are screen pixels here; positions from the top-left corner.
Place TopLeft(glm::vec2 fromTopLeft, glm::vec2 size) {
    return {{0.0f, 1.0f}, {0.0f, 1.0f}, {fromTopLeft.x, -fromTopLeft.y}, size, {0.0f, 1.0f}};
}

class UiOverlayTest : public rendertest::RenderFixture, public testing::Test {
protected:
    // 20 pixels a world unit, black behind everything.
    UiOverlayTest() : RenderFixture({W, H}, H / 40.0f) {
        engine::Input::Reset();
        engine::Input::SetScreenSize(W, H);
        engine::Canvas::SetScreenSize(W, H);
        overlay = std::make_unique<engine::UiOverlay>(module);
        canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution({W, H});
    }
    ~UiOverlayTest() override {
        engine::Canvas::SetScreenSize(1080, 1920);
        engine::UiSprites::Clear();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    template <class T>
    T* Widget(const std::string& name, const Place& place) {
        engine::GameObject* object = engine::GameObject::Create(name, canvas->transform);
        uitest::Rect(object, place);
        return object->AddComponent<T>();
    }
    engine::Image* Panel(const std::string& name, const Place& place, glm::vec4 color) {
        auto* image = Widget<engine::Image>(name, place);
        image->SetColor(color);
        return image;
    }
    // The drawn pixel at (x, y) from the top-left, as an image viewer shows it.
    glm::u8vec4 At(int x, int y) const { return backend->ReadPixel(x, H - 1 - y); }

    std::shared_ptr<const engine::Archive> WriteImages(const engine::ArchiveWriter& writer) {
        fs::create_directories(dir_);
        const std::string path = (dir_ / "images").string();
        EXPECT_TRUE(writer.Write(path));
        return engine::Archive::Open(path);
    }

    std::unique_ptr<engine::UiOverlay> overlay;
    engine::Canvas* canvas = nullptr;

private:
    fs::path dir_ = fs::temp_directory_path() / ("lily_uioverlay_" + std::to_string(::getpid()));
};

TEST_F(UiOverlayTest, DrawsOverTheWorldRightWayUpWithItsColoursAndText) {
    // A red world behind the interface, filling the view.
    Sprite("World", rendertest::SolidSprite("red", glm::vec4(1, 0, 0, 1), {20.0f, 20.0f}));
    Panel("Green", TopLeft({10, 10}, {40, 30}), glm::vec4(0, 1, 0, 1));
    Panel("Glass", TopLeft({10, 200}, {40, 30}), glm::vec4(1, 1, 1, 0.5f));
    auto* label = Widget<engine::Text>("Label", TopLeft({100, 100}, {100, 80}));
    label->SetText("llll");
    label->SetFontSize(60);
    label->SetColor(glm::vec4(1));
    Frames(1);

    struct Probe {
        int x, y;
        glm::vec3 expected;
        const char* why;
    };
    const Probe probes[] = {
        {30, 25, GREEN, "the panel 10 pixels from the top, not from the bottom"},
        {30, 300 - 25, RED, "its mirror image below stays world"},
        {60, 25, RED, "right of the panel"},
        {30, 215, {1.0f, 0.5f, 0.5f}, "half-transparent white blended over the world"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ColorNear(At(p.x, p.y), p.expected)) << p.why << " at " << p.x << ", " << p.y;

    // The glyphs come from the interface's glyph atlas, copied into a render texture.
    int brightest = 0;
    for (int y = 100; y < 180; ++y)
        for (int x = 100; x < 200; ++x)
            brightest = std::max(brightest, static_cast<int>(At(x, y).g));
    EXPECT_GT(brightest, 200) << "white text over the red world";
    EXPECT_EQ(overlay->CopiedTextures(), 1u) << "the glyph atlas";

    // Without the overlay the interface does not reach the screen.
    overlay.reset();
    Frames(1);
    EXPECT_TRUE(ColorNear(At(30, 25), RED));
}

TEST_F(UiOverlayTest, LibrarySpritesKeepTheirOrientationCutAndBorder) {
    testsupport::LogCapture log(engine::LogLevel::Error);
    engine::ArchiveWriter writer;
    // 20 x 20: the top half red, the bottom half blue.
    writer.Add("halves.png", rendertest::PngBytes(20, 20, [](int, int y) {
                   return y < 10 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1);
               }));
    writer.AddText("halves.json", R"({"border": [2, 3, 4, 5]})");
    // The bottom half of the image, as image editors measure it (from the top).
    writer.AddText("bottom.json", R"({"image": "halves", "rect": [0, 10, 20, 10]})");
    writer.AddText("crooked.json", R"({"image": "halves", "border": [1, -2, 3, 4]})");
    const std::shared_ptr<const engine::Archive> images = WriteImages(writer);
    ASSERT_TRUE(images);
    module.Sprites().SetArchive(images);
    overlay->ResolveSprites();

    const std::shared_ptr<engine::UiSprite> halves = engine::UiSprites::Find("halves");
    ASSERT_TRUE(halves && halves->texture);
    EXPECT_EQ(halves->border, glm::vec4(2, 3, 4, 5));
    EXPECT_EQ(halves->size, glm::vec2(20, 20));
    EXPECT_EQ(halves->uv, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(engine::UiSprites::Find("halves"), halves) << "resolved once";
    const std::shared_ptr<engine::UiSprite> bottom = engine::UiSprites::Find("bottom");
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->texture, halves->texture) << "one interface texture per image";
    EXPECT_EQ(bottom->uv, glm::vec4(0, 0.5f, 1, 1)) << "u0 v0 u1 v1 from the top-left";
    EXPECT_EQ(bottom->size, glm::vec2(20, 10));
    EXPECT_TRUE(log.lines.empty()) << log.Joined();

    const std::shared_ptr<engine::UiSprite> crooked = engine::UiSprites::Find("crooked");
    ASSERT_TRUE(crooked);
    EXPECT_EQ(crooked->border, glm::vec4(0));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.Count("crooked.json"), 1) << log.Joined();
    EXPECT_EQ(log.Count("\"border\""), 1) << log.Joined();

    Widget<engine::Image>("Halves", TopLeft({20, 20}, {40, 40}))->SetSprite("halves");
    Widget<engine::Image>("Bottom", TopLeft({100, 20}, {40, 40}))->SetSprite("bottom");
    Frames(1);
    EXPECT_TRUE(ColorNear(At(40, 25), RED)) << "the image's top at the top";
    EXPECT_TRUE(ColorNear(At(40, 55), BLUE));
    EXPECT_TRUE(ColorNear(At(120, 25), BLUE)) << "the cut shows only the bottom half";
    EXPECT_TRUE(ColorNear(At(120, 55), BLUE));
    EXPECT_TRUE(ColorNear(At(80, 40), BLACK));
    EXPECT_EQ(overlay->CopiedTextures(), 0u) << "library sprites draw the library's texture";

    // The resolver goes with the overlay: nothing is resolved through a dead one.
    overlay.reset();
    EXPECT_EQ(engine::UiSprites::Find("halves"), nullptr);
}

TEST_F(UiOverlayTest, GeneratedTexturesAreCopiedAgainWhenChangedAndLetGoWhenUnused) {
    std::shared_ptr<engine::UiTexture> texture = engine::UiTexture::Create(8, 8);
    ASSERT_TRUE(texture);
    auto fill = [&](Uint8 r, Uint8 g, Uint8 b) {
        SDL_Surface* surface = texture->Surface();
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
        texture->MarkChanged();
    };
    fill(255, 0, 0);
    auto* image = Widget<engine::Image>("Picture", TopLeft({20, 20}, {40, 40}));
    image->SetSprite(engine::UiSprite::WholeTexture(texture));
    Frames(1);
    EXPECT_TRUE(ColorNear(At(40, 40), RED));
    EXPECT_EQ(overlay->CopiedTextures(), 1u);

    fill(0, 255, 0);
    Frames(1);
    EXPECT_TRUE(ColorNear(At(40, 40), GREEN)) << "a new version is copied again";

    image->gameObject->SetActive(false);
    Frames(engine::UiOverlay::UNUSED_COPY_FRAMES);
    EXPECT_EQ(overlay->CopiedTextures(), 1u) << "kept while it may come back";
    Frames(1);
    EXPECT_EQ(overlay->CopiedTextures(), 0u) << "let go once unused for long";

    image->gameObject->SetActive(true);
    Frames(1);
    EXPECT_TRUE(ColorNear(At(40, 40), GREEN)) << "copied afresh when drawn again";
}

}  // namespace

TEST_F(UiOverlayTest, CommandsKeptFromTheLastFrameStillFollowEveryChange) {
    Panel("Left", TopLeft({10, 10}, {40, 30}), glm::vec4(0, 1, 0, 1));
    engine::Image* right = Panel("Right", TopLeft({100, 10}, {40, 30}), glm::vec4(0, 0, 1, 1));
    Frames(3);
    EXPECT_TRUE(ColorNear(At(30, 25), GREEN));
    EXPECT_TRUE(ColorNear(At(120, 25), BLUE));

    right->SetColor(glm::vec4(1, 0, 0, 1));
    Frames(1);
    EXPECT_TRUE(ColorNear(At(30, 25), GREEN)) << "the kept panel";
    EXPECT_TRUE(ColorNear(At(120, 25), RED)) << "the changed one";

    right->transform->SetLocalPosition(right->transform->LocalPosition() + glm::vec3(0, -100, 0));
    Frames(1);
    EXPECT_TRUE(ColorNear(At(120, 25), BLACK)) << "moved away";
    EXPECT_TRUE(ColorNear(At(120, 125), RED)) << "moved here";

    // The shared default material tints the interface: a change to it shows at once.
    const glm::vec4 white = engine::Material::Default()->Color();
    engine::Material::Default()->SetColor(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    Frames(1);
    EXPECT_TRUE(ColorNear(At(30, 25), {0.0f, 0.5f, 0.0f}));
    engine::Material::Default()->SetColor(white);
    Frames(1);
    EXPECT_TRUE(ColorNear(At(30, 25), GREEN));
}
