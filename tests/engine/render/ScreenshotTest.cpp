// Offscreen frames checked pixel by pixel: sprites, mirrored meshes, trails, particle bursts,
// draw order and the screen blur.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/ArchiveWriter.h"
#include "engine/core/Runtime.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace fs = std::filesystem;
using namespace rendertest;

namespace {

class ScreenshotTest : public RenderFixture, public testing::Test {
protected:
    ~ScreenshotTest() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    fs::path TempPath(const std::string& name) {
        fs::create_directories(dir_);
        return dir_ / name;
    }

    // Largest step between neighbouring pixels of one row (red channel), across [x0, x1].
    int EdgeContrast(int y, int x0, int x1) const {
        int largest = 0;
        for (int x = x0; x < x1; ++x) {
            largest = std::max(
                largest, std::abs(backend->ReadPixel(x + 1, y).r - backend->ReadPixel(x, y).r));
        }
        return largest;
    }

private:
    fs::path dir_ = fs::temp_directory_path() / ("lily_render_" + std::to_string(::getpid()));
};

TEST_F(ScreenshotTest, SpriteFromTheImageArchiveIsDrawnWhereItStandsTintedAndFlipped) {
    const fs::path archivePath = TempPath("images");
    engine::ArchiveWriter writer;
    // 40 x 20 pixels: red on the left half, blue on the right.
    writer.Add("halves.png", PngBytes(40, 20, [](int x, int) {
                   return x < 20 ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1);
               }));
    ASSERT_TRUE(writer.Write(archivePath.string()));
    ASSERT_TRUE(module.Sprites().Open(archivePath.string()));

    // At 100 pixels a unit and scaled 10 times: 4 x 2 units around (1, 1).
    engine::GameObject* object = engine::GameObject::Create("Halves");
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite("halves");
    object->transform->SetPosition({1.0f, 1.0f, 0.0f});
    object->transform->SetLocalScale({10.0f, 10.0f, 1.0f});

    struct Case {
        bool flipX;
        glm::vec4 tint;
        glm::vec3 left, right;
    };
    const Case cases[] = {
        {false, glm::vec4(1), RED, BLUE},
        {true, glm::vec4(1), BLUE, RED},
        {false, glm::vec4(0.5f, 1, 1, 1), {0.5f, 0, 0}, BLUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << ", tint red " << c.tint.r);
        renderer->flipX = c.flipX;
        renderer->color = c.tint;
        Frames(1);
        EXPECT_TRUE(ColorNear(PixelAt({0.0f, 1.0f, 0}), c.left));
        EXPECT_TRUE(ColorNear(PixelAt({2.0f, 1.0f, 0}), c.right));
        EXPECT_TRUE(ColorNear(PixelAt({1.0f, 2.5f, 0}), BLACK));
        EXPECT_TRUE(ColorNear(PixelAt({-1.5f, 1.0f, 0}), BLACK));
    }

    // The screenshot file holds the same picture.
    const fs::path shot = TempPath("sprite.png");
    ASSERT_TRUE(backend->SaveScreenshot(shot.string()));
    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto decoded = engine::DecodeImage("shot", bytes, nullptr);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Width(), 200);
    EXPECT_EQ(decoded->Pixels(), backend->ReadPixels());
}

TEST_F(ScreenshotTest, MirroredMeshDrawsOnTheOtherSide) {
    engine::GameObject* object = engine::GameObject::Create("Wedge");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // A right triangle in the first quadrant, green at the right angle, blue at the far ends.
    renderer->mesh->positions = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}};
    renderer->mesh->colors = {{0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}};
    renderer->mesh->indices = {0, 1, 2};

    for (float mirror : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "scale x " << mirror);
        object->transform->SetLocalScale({mirror, 1.0f, 1.0f});
        Frames(1);
        const glm::u8vec4 inside = PixelAt({0.3f * mirror, 0.3f, 0});
        EXPECT_GT(inside.g, 180);
        EXPECT_TRUE(ColorNear(PixelAt({-0.3f * mirror, 0.3f, 0}), BLACK));
        EXPECT_TRUE(ColorNear(PixelAt({2.0f * mirror, 2.0f, 0}), BLACK));  // past the long side
        // Bluer towards the far corner.
        EXPECT_GT(PixelAt({2.5f * mirror, 0.2f, 0}).b, 150);
    }
}

TEST_F(ScreenshotTest, TrailFollowsTheObjectFadesAlongItsLengthAndAgesAway) {
    engine::GameObject* object = engine::GameObject::Create("Comet");
    auto* trail = object->AddComponent<engine::TrailRenderer>();
    trail->time = 1.0f;
    trail->widthMultiplier = 0.6f;
    trail->colorGradient = engine::ColorGradient::Linear({1, 0, 0, 1}, {0, 0, 1, 1});

    // Across the screen in 0.8 s: x from -4 to 4.
    for (int frame = 0; frame <= 48; ++frame) {
        object->transform->SetPosition({-4.0f + 8.0f * frame / 48.0f, 0.0f, 0.0f});
        Frames(1);
    }
    const glm::u8vec4 nearHead = PixelAt({3.5f, 0.0f, 0});
    const glm::u8vec4 nearTail = PixelAt({-3.0f, 0.0f, 0});
    EXPECT_GT(nearHead.r, 180);
    EXPECT_GT(nearHead.r, nearHead.b);
    EXPECT_GT(nearTail.b, nearTail.r);
    EXPECT_TRUE(ColorNear(PixelAt({0.0f, 0.8f, 0}), BLACK));  // wider than the trail

    // Standing still, the old points die after a second of game time.
    Frames(70);
    EXPECT_TRUE(ColorNear(PixelAt({0.0f, 0.0f, 0}), BLACK));
    EXPECT_TRUE(ColorNear(PixelAt({3.5f, 0.0f, 0}), BLACK));

    // Clearing forgets a fresh trail at once.
    for (int frame = 0; frame <= 10; ++frame) {
        object->transform->SetPosition({4.0f - 0.5f * frame, 0.0f, 0.0f});
        Frames(1);
    }
    EXPECT_GT(PixelAt({1.5f, 0.0f, 0}).r, 100);
    trail->Clear();
    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({1.5f, 0.0f, 0}), BLACK));
}

TEST_F(ScreenshotTest, ParticleBurstRisesAndDisappearsAtTheEndOfItsLife) {
    engine::GameObject* object = engine::GameObject::Create("Burst");
    auto* particles = object->AddComponent<engine::ParticleSystem>();
    particles->main.looping = false;
    particles->main.duration = 1.0f;
    particles->main.startLifetime = 1.0f;
    particles->main.startSpeed = engine::MinMaxCurve::TwoConstants(2.0f, 6.0f);
    particles->main.startSize = 0.5f;
    particles->main.startColor = glm::vec4(1, 1, 0, 1);
    particles->shape.enabled = false;  // all from the object, straight up
    particles->emission.rateOverTime = 0.0f;
    particles->emission.bursts = {{0.0f, 40.0f, 1, 0.01f}};
    particles->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    particles->Play();

    Frames(15);  // 14 frames of flight after the burst: 0.47 to 1.4 units up
    EXPECT_EQ(particles->ParticleCount(), 40);
    EXPECT_TRUE(ColorNear(PixelAt({0.0f, 0.93f, 0}), {1, 1, 0}));
    EXPECT_TRUE(ColorNear(PixelAt({0.0f, -0.5f, 0}), BLACK));
    EXPECT_TRUE(ColorNear(PixelAt({0.0f, 2.5f, 0}), BLACK));
    EXPECT_TRUE(ColorNear(PixelAt({1.0f, 0.93f, 0}), BLACK));

    Frames(60);
    EXPECT_EQ(particles->ParticleCount(), 0);
    EXPECT_FALSE(particles->IsAlive());
    EXPECT_TRUE(ColorNear(PixelAt({0.0f, 0.93f, 0}), BLACK));
}

TEST_F(ScreenshotTest, SortingOrderComesBeforeDepthAndCreationBreaksTies) {
    struct Case {
        const char* name;
        int redOrder, greenOrder;
        float redZ, greenZ;
        glm::vec3 expected;
    };
    // Red is always made first; both cover the centre.
    const Case cases[] = {
        {"higher order wins though farther", 1, 0, 5.0f, 0.0f, RED},
        {"higher order wins though nearer", 0, 1, -5.0f, 0.0f, GREEN},
        {"same order: nearer on top", 0, 0, 5.0f, 0.0f, GREEN},
        {"same order: nearer on top, made first", 0, 0, -1.0f, 0.0f, RED},
        {"same order and depth: made later on top", 0, 0, 0.0f, 0.0f, GREEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* red =
            Sprite("Red", SolidSprite("red", {1, 0, 0, 1}, {2, 2}), {0, 0, c.redZ});
        engine::GameObject* green =
            Sprite("Green", SolidSprite("green", {0, 1, 0, 1}, {2, 2}), {0.5f, 0, c.greenZ});
        red->GetComponent<engine::SpriteRenderer>()->sortingOrder = c.redOrder;
        green->GetComponent<engine::SpriteRenderer>()->sortingOrder = c.greenOrder;
        Frames(1);
        EXPECT_TRUE(ColorNear(PixelAt({0.2f, 0.0f, 0}), c.expected));
        EXPECT_TRUE(ColorNear(PixelAt({-0.8f, 0.0f, 0}), RED));   // only red
        EXPECT_TRUE(ColorNear(PixelAt({1.3f, 0.0f, 0}), GREEN));  // only green
        runtime.DestroyImmediate(red);
        runtime.DestroyImmediate(green);
    }
}

TEST_F(ScreenshotTest, BlurLowersEdgeContrastWithIterationsAndSpreadAndLeavesTheOverlaySharp) {
    // White on the left half of the picture, black on the right: an edge down x = 100 px.
    Sprite("White", SolidSprite("white", {1, 1, 1, 1}, {10, 10}), {-5.0f, 0.0f, 0.0f});
    auto* blur = cameraObject->AddComponent<engine::ScreenBlur>();

    // A sharp interface edge drawn after the world: x = 100 px, at the top of the picture.
    class Bar : public engine::Overlay {
        void DrawOverlay(engine::OverlayCanvas& canvas) override {
            canvas.Quad({}, {0, 180}, {100, 200}, glm::vec4(1));
            canvas.Quad({}, {100, 180}, {200, 200}, glm::vec4(0, 0, 0, 1));
        }
    } bar;
    module.AddOverlay(bar);

    struct Case {
        int iterations;
        float spread;
    };
    const Case cases[] = {{0, 1.0f}, {2, 1.0f}, {6, 0.3f}, {6, 1.0f}};
    int previous = 256;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.iterations << " iterations, spread " << c.spread);
        blur->iterations = c.iterations;
        blur->blurSpread = c.spread;
        Frames(1);
        const int contrast = EdgeContrast(100, 80, 120);
        if (c.iterations == 0) {
            EXPECT_EQ(contrast, 255);
        } else {
            EXPECT_LT(contrast, previous);
        }
        previous = contrast;
        EXPECT_EQ(EdgeContrast(190, 80, 120), 255);  // the overlay
        // Far from the edge the picture keeps its colours.
        EXPECT_TRUE(ColorNear(backend->ReadPixel(20, 100), WHITE));
        EXPECT_TRUE(ColorNear(backend->ReadPixel(180, 100), BLACK));
    }
    EXPECT_LT(previous, 128) << "six wide passes should blur well past half the contrast";

    // Disabling the component turns the effect off; the dimming colour darkens the world only.
    blur->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(EdgeContrast(100, 80, 120), 255);
    blur->SetEnabled(true);
    blur->iterations = 0;
    blur->dimColor = {0, 0, 0, 0.2f};
    Frames(1);
    EXPECT_TRUE(ColorNear(backend->ReadPixel(20, 100), glm::vec3(0.8f)));
    EXPECT_TRUE(ColorNear(backend->ReadPixel(20, 190), WHITE));
    module.RemoveOverlay(bar);
}

}  // namespace
