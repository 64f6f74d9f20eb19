// The interface on the screen through the render module: drawn over the world in the overlay
// step, right way up, with the library's own sprites and textures (their orientation, cut and
// border), and textures changed after a frame drawn anew.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveWriter.h"
#include "engine/render/FontLibrary.h"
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
    // Canvas y grows upwards, so the distance from the top is negated, and the pivot is the
    // rectangle's own top-left corner. At {10, 10} with size {40, 30} it covers canvas y 260 to
    // 290, which is rows 10 to 40 from the top.
    return {{0.0f, 1.0f}, {0.0f, 1.0f}, {fromTopLeft.x, -fromTopLeft.y}, size, {0.0f, 1.0f}};
}

// Joins the render fixture, which supplies the module and backend, to an interface canvas drawn
// through UiOverlay. Screen and reference resolution are both W x H, so the canvas scale is 1 and
// probes can use widget coordinates directly. The view value H / 40 = 7.5 is half the visible
// height in world units: 15 units over 300 pixels give the 20 pixels a unit.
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
        // The canvas screen size is static and outlives the fixture, so it is put back for tests
        // that run later in the same process. The error code overload keeps a failed removal from
        // throwing out of the destructor.
        engine::Canvas::SetScreenSize(1080, 1920);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Creates the object under the canvas and gives it its rectangle before the component is
    // added. The pointer returned belongs to the object, not to the caller.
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
    // Whether the last frame drew from exactly this texture.
    bool Drew(const engine::Texture* texture) const {
        // Textures are compared by address, so a copy with identical pixels does not count.
        for (const engine::DrawCommand& command : module.LastFrame().Commands())
            if (command.texture.get() == texture) return true;
        return false;
    }

    // EXPECT is used because ASSERT cannot return from a function that returns a value. Callers
    // have to check the pointer themselves before using the archive.
    std::shared_ptr<const engine::Archive> WriteImages(const engine::ArchiveWriter& writer) {
        fs::create_directories(dir_);
        const std::string path = (dir_ / "images").string();
        EXPECT_TRUE(writer.Write(path));
        return engine::Archive::Open(path);
    }

    // Made from the base fixture's module. As a member of the derived class it is destroyed before
    // that base, so the module outlives it.
    std::unique_ptr<engine::UiOverlay> overlay;
    engine::Canvas* canvas = nullptr;

private:
    // The process id keeps test processes running side by side from deleting each other's archive.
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
    // The green panel covers rows 10 to 40, so row 25 hits it and the mirrored row 275 would hit
    // it only if the picture were upside down. White at half alpha over red gives 0.5 * 1 + 0.5 *
    // 0 = 0.5 in green and blue.
    const Probe probes[] = {
        {30, 25, GREEN, "the panel 10 pixels from the top, not from the bottom"},
        {30, 300 - 25, RED, "its mirror image below stays world"},
        {60, 25, RED, "right of the panel"},
        {30, 215, {1.0f, 0.5f, 0.5f}, "half-transparent white blended over the world"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(ColorNear(At(p.x, p.y), p.expected)) << p.why << " at " << p.x << ", " << p.y;

    // The glyphs draw straight from the glyph atlas: one texture, held once.
    int brightest = 0;
    // The green channel tells text from background: the red world has none of it, white glyphs
    // have it in full.
    for (int y = 100; y < 180; ++y)
        for (int x = 100; x < 200; ++x)
            brightest = std::max(brightest, static_cast<int>(At(x, y).g));
    EXPECT_GT(brightest, 200) << "white text over the red world";
    const engine::TextRun& run = label->Layout();
    ASSERT_FALSE(run.glyphs.empty());
    EXPECT_TRUE(Drew(run.glyphs[0].page.get()));
    EXPECT_EQ(run.glyphs[0].page, engine::FontLibrary::Get().Page(0));

    // Without the overlay the interface does not reach the screen.
    overlay.reset();
    // A new frame is needed, since the pixels read back are those of the last one drawn.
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

    const std::shared_ptr<const engine::Sprite> halves = module.Sprites().Get("halves");
    EXPECT_EQ(halves->border, glm::vec4(2, 3, 4, 5));
    EXPECT_TRUE(log.lines.empty()) << log.Joined();
    // The negative border value makes the library hand out a placeholder and log one error that
    // names the file and the key. The log was still empty before this call, so the error comes
    // from asking for this sprite.
    const std::shared_ptr<const engine::Sprite> crooked = module.Sprites().Get("crooked");
    EXPECT_TRUE(crooked->placeholder);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.Count("crooked.json"), 1) << log.Joined();
    EXPECT_EQ(log.Count("\"border\""), 1) << log.Joined();

    // The 20 x 20 image is drawn at twice its size from row 20, so its colour changes at row 40;
    // rows 25 and 55 sample image rows 2.5 and 17.5. The cut is 20 x 10 stretched over the same
    // height, hence blue at both.
    auto* whole = Widget<engine::Image>("Halves", TopLeft({20, 20}, {40, 40}));
    whole->SetSprite(std::string("halves"));
    auto* cut = Widget<engine::Image>("Bottom", TopLeft({100, 20}, {40, 40}));
    cut->SetSprite(std::string("bottom"));
    EXPECT_EQ(whole->Sprite(), halves) << "the library's own sprite";
    EXPECT_EQ(cut->Sprite()->texture, halves->texture) << "one texture per image";
    Frames(1);
    EXPECT_TRUE(ColorNear(At(40, 25), RED)) << "the image's top at the top";
    EXPECT_TRUE(ColorNear(At(40, 55), BLUE));
    EXPECT_TRUE(ColorNear(At(120, 25), BLUE)) << "the cut shows only the bottom half";
    EXPECT_TRUE(ColorNear(At(120, 55), BLUE));
    EXPECT_TRUE(ColorNear(At(80, 40), BLACK));
    EXPECT_TRUE(Drew(halves->texture.get())) << "drawn from the library's texture, uncopied";
}

TEST_F(UiOverlayTest, ATextureChangedAfterAFrameShowsItsNewPixelsInTheNext) {
    std::shared_ptr<engine::Texture> texture =
        engine::Texture::Solid("picture", 8, 8, {1, 0, 0, 1});
    auto* image = Widget<engine::Image>("Picture", TopLeft({20, 20}, {40, 40}));
    image->SetSprite(engine::Sprite::FromTexture("picture", texture));
    Frames(1);
    EXPECT_TRUE(ColorNear(At(40, 40), RED));

    ASSERT_TRUE(texture->SetPixels(
        8, 8, rendertest::Pixels(8, 8, [](int, int) { return glm::vec4(0, 1, 0, 1); })));
    Frames(1);
    EXPECT_TRUE(ColorNear(At(40, 40), GREEN)) << "the backend takes the new version";

    // A glyph drawn into a region of a texture shows too (the glyph atlas grows this way).
    const std::vector<std::uint8_t> blue =
        rendertest::Pixels(4, 8, [](int, int) { return glm::vec4(0, 0, 1, 1); });
    // The region starts at column 4 and is 4 wide, the right half of the texture. Each column
    // covers 5 screen pixels from x = 20, so blue begins at x = 40: the probe at 30 stays green
    // and the one at 50 turns blue.
    ASSERT_TRUE(texture->WriteRegion(4, 0, 4, 8, blue.data()));
    {
        testsupport::LogCapture log(engine::LogLevel::Error);
        // Columns 6 to 9 do not fit in a width of 8, so the write is refused and logged once under
        // the texture's name.
        EXPECT_FALSE(texture->WriteRegion(6, 0, 4, 8, blue.data())) << "past the right edge";
        EXPECT_EQ(log.Count("picture"), 1) << log.Joined();
    }
    Frames(1);
    EXPECT_TRUE(ColorNear(At(30, 40), GREEN));
    EXPECT_TRUE(ColorNear(At(50, 40), BLUE));
}

}  // namespace

TEST_F(UiOverlayTest, CommandsKeptFromTheLastFrameStillFollowEveryChange) {
    Panel("Left", TopLeft({10, 10}, {40, 30}), glm::vec4(0, 1, 0, 1));
    engine::Image* right = Panel("Right", TopLeft({100, 10}, {40, 30}), glm::vec4(0, 0, 1, 1));
    // Several unchanged frames come first, so that there are earlier commands to keep before the
    // colour and the position change.
    Frames(3);
    EXPECT_TRUE(ColorNear(At(30, 25), GREEN));
    EXPECT_TRUE(ColorNear(At(120, 25), BLUE));

    right->SetColor(glm::vec4(1, 0, 0, 1));
    Frames(1);
    EXPECT_TRUE(ColorNear(At(30, 25), GREEN)) << "the kept panel";
    EXPECT_TRUE(ColorNear(At(120, 25), RED)) << "the changed one";

    // Local y grows upwards, so -100 moves the panel down from rows 10 to 40 to rows 110 to 140.
    // The old place must turn black, which shows that no stale command is still drawn there.
    right->transform->SetLocalPosition(right->transform->LocalPosition() + glm::vec3(0, -100, 0));
    Frames(1);
    EXPECT_TRUE(ColorNear(At(120, 25), BLACK)) << "moved away";
    EXPECT_TRUE(ColorNear(At(120, 125), RED)) << "moved here";
}
