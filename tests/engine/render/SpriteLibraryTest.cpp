// Sprites from the image archive: whole images, sheet cuts, and broken or missing entries.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/assets/ArchiveWriter.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace fs = std::filesystem;
using namespace rendertest;

namespace {

// Builds a small image archive of good and deliberately broken entries in a temporary directory,
// then checks the sprites the library returns for them, the log lines and the drawn pixels. The
// constructor writes the archive and opens it in the render module's library, so each test body
// starts with its entries ready to be asked for by name. The destructor deletes the directory
// again. The last test leaves that library alone and uses one of its own that has no archive.
class SpriteLibraryTest : public RenderFixture, public testing::Test {
protected:
    SpriteLibraryTest() {
        fs::create_directories(dir_);
        engine::ArchiveWriter writer;
        // A 20 x 10 sheet: its left 10 x 10 square green, its right one blue.
        writer.Add("sheet.png", PngBytes(20, 10, [](int x, int) {
                       return x < 10 ? glm::vec4(0, 1, 0, 1) : glm::vec4(0, 0, 1, 1);
                   }));
        // The cut starts at x = 10, so it takes just the blue square; 10 pixels at 5 a unit make
        // it 2 units wide.
        writer.AddText("leaf.json", R"({"image": "sheet", "rect": [10, 0, 10, 10],
                                        "pivot": [0, 0], "pixelsPerUnit": 5, "filter": "point"})");
        writer.Add("corrupt.png", {0x89, 'P', 'N', 'G', 1, 2, 3, 4, 5});
        // A PNG header claiming 100000 x 100000 pixels.
        std::vector<std::uint8_t> huge = PngBytes(1, 1, [](int, int) { return glm::vec4(1); });
        // Bytes 16 to 19 of a PNG hold its width, highest byte first: 0x000186A0 is 100000.
        huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
        writer.Add("huge.png", huge);
        // The cut would end at x = 15 + 10 = 25, beyond the sheet's 20 pixels.
        writer.AddText("outside.json", R"({"image": "sheet", "rect": [15, 0, 10, 10]})");
        writer.AddText("noimage.json", R"({"image": "nothing"})");
        writer.AddText("badppu.json", R"({"image": "sheet", "pixelsPerUnit": 0})");
        writer.AddText("notjson.json", "[1, 2");
        // A constructor can't use ASSERT_TRUE, which returns from the function, so after a failure
        // here the test body still runs.
        EXPECT_TRUE(writer.Write((dir_ / "images").string()));
        EXPECT_TRUE(module.Sprites().Open((dir_ / "images").string()));
    }
    ~SpriteLibraryTest() override {
        // With an error code remove_all reports failure without throwing, which in a destructor
        // would end the whole test program.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

private:
    // Initialized before the constructor body uses it; the process id keeps test processes running
    // at the same time out of each other's directories.
    fs::path dir_ = fs::temp_directory_path() / ("lily_sprites_" + std::to_string(::getpid()));
};

TEST_F(SpriteLibraryTest, WholeImagesAndSheetCutsKeepTheirSizePivotAndPixels) {
    auto sheet = module.Sprites().Get("sheet");
    EXPECT_FALSE(sheet->placeholder);
    EXPECT_EQ(sheet->Size(), glm::vec2(0.2f, 0.1f));  // 100 pixels a unit by default
    EXPECT_EQ(sheet->pivot, glm::vec2(0.5f));

    auto leaf = module.Sprites().Get("leaf");
    EXPECT_FALSE(leaf->placeholder);
    EXPECT_EQ(leaf->texture, sheet->texture);  // one texture for the whole sheet
    EXPECT_EQ(leaf->Size(), glm::vec2(2.0f, 2.0f));
    // Across the sheet the cut runs from 10 / 20 = 0.5 to 20 / 20 = 1.
    EXPECT_EQ(leaf->UvMin(), glm::vec2(0.5f, 0.0f));
    EXPECT_EQ(leaf->UvMax(), glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(leaf->texture->filter, engine::TextureFilter::Point);

    // Pivot at the bottom-left: the leaf covers (1, 1)..(3, 3) and shows only blue.
    engine::GameObject* object = engine::GameObject::Create("Leaf");
    object->transform->SetPosition({1, 1, 0});
    object->AddComponent<engine::SpriteRenderer>()->SetSprite("leaf");
    Frames(1);
    const engine::Bounds bounds = object->GetComponent<engine::SpriteRenderer>()->GetBounds();
    EXPECT_EQ(bounds.min, glm::vec3(1, 1, 0));
    EXPECT_EQ(bounds.max, glm::vec3(3, 3, 0));
    EXPECT_TRUE(ColorNear(PixelAt({1.2f, 1.2f, 0}), BLUE));
    EXPECT_TRUE(ColorNear(PixelAt({2.8f, 2.8f, 0}), BLUE));
    EXPECT_TRUE(ColorNear(PixelAt({0.8f, 2.0f, 0}), BLACK));
}

TEST_F(SpriteLibraryTest, MissingOrBrokenSpritesLogOnceAndShowTheMagentaPlaceholder) {
    struct Case {
        const char* name;
        const char* logged;
    };
    const Case cases[] = {
        {"absent", "there is no image absent.png"},
        {"corrupt", "not a readable image"},
        {"huge", "outside 1..8192"},
        {"outside", "field \"rect\""},
        {"noimage", "there is no image nothing.png"},
        {"badppu", "field \"pixelsPerUnit\""},
        {"notjson", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the line count below covers this name alone.
        LogCapture log;
        auto sprite = module.Sprites().Get(c.name);
        ASSERT_TRUE(sprite);
        EXPECT_TRUE(sprite->placeholder);
        // Must stop the test on failure, since the messages below read log.lines[0].
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.Contains(c.logged)) << log.lines[0];
        // The line must name the sprite asked for, even where the fault lies in another entry:
        // "noimage" as well as nothing.png.
        EXPECT_TRUE(log.Contains(std::string("'") + c.name + "'")) << log.lines[0];
        EXPECT_EQ(sprite, module.Sprites().Get(c.name));
        EXPECT_EQ(log.lines.size(), 1u);  // once per name
    }

    engine::GameObject* object = engine::GameObject::Create("Lost");
    object->AddComponent<engine::SpriteRenderer>()->SetSprite("absent");
    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({0, 0, 0}), MAGENTA));
    EXPECT_TRUE(ColorNear(PixelAt({0.45f, 0.45f, 0}), MAGENTA));  // one unit wide
    // The placeholder reaches 0.5 to each side of the object, so 0.45 is inside and 0.6 outside.
    EXPECT_TRUE(ColorNear(PixelAt({0.6f, 0, 0}), BLACK));
}

TEST_F(SpriteLibraryTest, WithoutAnArchiveEveryNameIsAPlaceholderAndCodeSpritesJoinByName) {
    engine::SpriteLibrary library;
    LogCapture log;
    EXPECT_TRUE(library.Get("frog")->placeholder);
    EXPECT_TRUE(log.Contains("no image archive"));
    EXPECT_FALSE(library.Open("/nonexistent/respack/images"));

    // Added after the failed Open, which must leave the library able to take and return sprites
    // made in code.
    library.Add(SolidSprite("made", {1, 0, 0, 1}));
    EXPECT_FALSE(library.Get("made")->placeholder);
    EXPECT_EQ(library.Get("made")->name, "made");
}

}  // namespace
