// Shared materials and per-renderer copies, the material archive, and "_Progress" on screen.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/assets/Archive.h"
#include "engine/assets/ArchiveWriter.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace fs = std::filesystem;
using namespace rendertest;

namespace {

class MaterialTest : public RenderFixture, public testing::Test {
protected:
    // The error_code overload reports failure without throwing, which matters in a destructor. A
    // test that wrote no archive has no directory, and removing a missing path is not an error.
    ~MaterialTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Creates the directory on demand, so a test can write several archives. The check is EXPECT
    // because ASSERT returns without a value and cannot be used in a function that returns a
    // string.
    std::string WriteArchive(const std::string& name, engine::ArchiveWriter& writer) {
        fs::create_directories(dir_);
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(writer.Write(path));
        return path;
    }

private:
    // The process id keeps test processes running at the same time out of each other's files.
    // Tests within one process reuse the name, each after the last one's destructor has removed
    // it.
    fs::path dir_ = fs::temp_directory_path() / ("lily_material_" + std::to_string(::getpid()));
};

TEST_F(MaterialTest, SharedColourShowsOnEveryUserAndAnOwnCopyOnlyOnItsRenderer) {
    auto cloud = engine::Material::Create("Cloud");
    // The material has to be registered before the renderers look it up by name below.
    module.Materials().Add(cloud);
    auto white = SolidSprite("white", {1, 1, 1, 1});
    engine::GameObject* left = Sprite("Left", white, {-2, 0, 0});
    engine::GameObject* right = Sprite("Right", white, {2, 0, 0});
    auto* leftRenderer = left->GetComponent<engine::SpriteRenderer>();
    auto* rightRenderer = right->GetComponent<engine::SpriteRenderer>();
    leftRenderer->SetSharedMaterial(module.Materials().Get("Cloud"));
    rightRenderer->SetSharedMaterial(module.Materials().Get("Cloud"));
    EXPECT_EQ(leftRenderer->SharedMaterial(), rightRenderer->SharedMaterial());

    cloud->SetColor(engine::Material::PropertyToID("_Color"), {0, 1, 0, 1});
    // Pixels come from the last drawn frame, so a material change is visible only after another
    // frame. The sprites are white, so the material's colour appears unaltered.
    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({-2, 0, 0}), GREEN));
    EXPECT_TRUE(ColorNear(PixelAt({2, 0, 0}), GREEN));

    // The right one takes its own copy: later shared changes pass it by, and its own stay its.
    engine::Material& own = rightRenderer->GetMaterial();
    // Repeated calls return the same object, so the reference stays the renderer's current
    // material for the rest of the test.
    EXPECT_EQ(&own, &rightRenderer->GetMaterial());  // made once
    EXPECT_NE(&own, cloud.get());
    // The shared colour changes after the copy is made, so red on the right proves that the copy
    // no longer follows it, and blue on the left that the copy's red did not leak back.
    own.SetColor({1, 0, 0, 1});
    cloud->SetColor({0, 0, 1, 1});
    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({-2, 0, 0}), BLUE));
    EXPECT_TRUE(ColorNear(PixelAt({2, 0, 0}), RED));
    EXPECT_EQ(cloud->GetColor(engine::Material::COLOR), glm::vec4(0, 0, 1, 1));
}

TEST_F(MaterialTest, ArchiveMaterialsAreSharedByNameAndBadOnesFallBackToWhite) {
    engine::ArchiveWriter images;
    // The material below names its sprite "ring", which is found in this image archive under the
    // entry name without its extension. The archive is opened before the material is requested.
    images.Add("ring.png", PngBytes(8, 8, [](int, int) { return glm::vec4(1); }));
    module.Sprites().Open(WriteArchive("images", images));

    engine::ArchiveWriter writer;
    writer.AddText("Ring.json", R"({"shader": "RadialFill", "blend": "Additive", "sprite": "ring",
                                    "color": [1, 0.5, 0, 1], "floats": {"_Progress": 0.25},
                                    "colors": {"_Edge": [0, 0, 1, 1]}})");
    // Three different failures: a blend name that is not accepted, a colour with two components,
    // and text that does not parse. The fourth case below, Missing, has no entry at all.
    writer.AddText("BadBlend.json", R"({"blend": "Screen"})");
    writer.AddText("BadColor.json", R"({"colors": {"_Tint": [1, 0]}})");
    writer.AddText("Broken.json", "{ not json");
    ASSERT_TRUE(module.Materials().Open(WriteArchive("materials", writer)));

    auto ring = module.Materials().Get("Ring");
    EXPECT_EQ(ring, module.Materials().Get("Ring"));
    EXPECT_EQ(ring->shader, engine::MaterialShader::RadialFill);
    EXPECT_EQ(ring->blend, engine::BlendMode::Additive);
    // Fatal, because the next lines dereference the sprite.
    ASSERT_TRUE(ring->sprite);
    EXPECT_EQ(ring->sprite->name, "ring");
    EXPECT_FALSE(ring->sprite->placeholder);
    EXPECT_EQ(ring->Color(), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_FLOAT_EQ(ring->GetFloat(engine::Material::PROGRESS), 0.25f);
    EXPECT_EQ(ring->GetColor(engine::Material::PropertyToID("_Edge")), glm::vec4(0, 0, 1, 1));

    struct Case {
        const char* name;
        const char* logged;
    };
    const Case cases[] = {{"BadBlend", "field \"blend\""},
                          {"BadColor", "field \"colors._Tint\""},
                          {"Broken", "not valid JSON"},
                          {"Missing", "there is no Missing.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case starts with no lines, and its destructor puts the previous
        // log sink back before the next case.
        LogCapture log;
        auto material = module.Materials().Get(c.name);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains(c.name));
        EXPECT_EQ(material->Color(), glm::vec4(1));
        EXPECT_EQ(material->blend, engine::BlendMode::Alpha);
        // The fallback is kept under the requested name, so a second request returns the same
        // object and the line count stays at one.
        EXPECT_EQ(material, module.Materials().Get(c.name));  // shared, and logged once
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST_F(MaterialTest, ProgressOnTheRenderersOwnCopySweepsTheRing) {
    auto ring = engine::Material::Create("Ring");
    ring->shader = engine::MaterialShader::RadialFill;
    module.Materials().Add(ring);

    // The sprite is a solid 4 x 4 unit square centred on the origin, so the sample points at 1 and
    // -1 are the centres of its four quadrants.
    engine::GameObject* object = Sprite("Ring", SolidSprite("disc", {1, 1, 1, 1}, {4, 4}));
    auto* renderer = object->GetComponent<engine::SpriteRenderer>();
    renderer->SetSharedMaterial(module.Materials().Get("Ring"));
    // The countdown ring works on its own copy, as the game's progress rings do.
    engine::Material& own = renderer->GetMaterial();

    struct Case {
        float progress;
        bool upperRight, lowerRight, lowerLeft, upperLeft;
    };
    // Clockwise from the top, the quadrant centres lie at 0.125, 0.375, 0.625 and 0.875 of a turn,
    // and one is lit once progress passes it. At 0.7 the lower left (0.625) is already drawn
    // though its quadrant runs on to 0.75, while the upper left (0.875) is not.
    const Case cases[] = {{0.0f, false, false, false, false},
                          {0.25f, true, false, false, false},
                          {0.7f, true, true, true, false},
                          {1.0f, true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "_Progress " << c.progress);
        own.SetFloat(engine::Material::PropertyToID("_Progress"), c.progress);
        Frames(1);
        // White is drawn over a black background, so a red channel above half means the point is
        // covered. World y points up here, unlike the draw list's y.
        EXPECT_EQ(PixelAt({1, 1, 0}).r > 128, c.upperRight);
        EXPECT_EQ(PixelAt({1, -1, 0}).r > 128, c.lowerRight);
        EXPECT_EQ(PixelAt({-1, -1, 0}).r > 128, c.lowerLeft);
        EXPECT_EQ(PixelAt({-1, 1, 0}).r > 128, c.upperLeft);
    }
    EXPECT_FLOAT_EQ(ring->GetFloat(engine::Material::PROGRESS),
                    0.0f);  // the shared one is untouched
}

}  // namespace
