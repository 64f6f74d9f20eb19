// The render module over whole frames: what gets drawn, the interface hook, batching on a
// stage-like scene, and the SDL backend behind a real (dummy-driver) window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <limits>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/engine/render/StageScene.h"

using namespace rendertest;

namespace {

// Small scenes are stepped by whole frames, then judged by pixels read back and by the counters of
// the module and its backend. A change to an object is looked for in the picture only after
// another Frames call, and the counters are read before any later frame replaces them. Overlays
// are locals of their test while the module belongs to the fixture, so each must be off the
// module's list before its scope ends. The SDL test builds its own runtime around a window instead
// of using the fixture.
class RenderModuleTest : public RenderFixture, public testing::Test {};

// The view reaches 5 units from the camera each way, so the sprite at y = 40 is outside it. Hidden
// is never switched off itself; it has to vanish because its parent is inactive.
TEST_F(RenderModuleTest, OnlyEnabledRenderersOfActiveObjectsInViewAreDrawn) {
    auto red = SolidSprite("red", {1, 0, 0, 1});
    engine::GameObject* shown = Sprite("Shown", red, {-2, 0, 0});
    engine::GameObject* disabled = Sprite("Disabled", red, {0, 0, 0});
    disabled->GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    engine::GameObject* parent = engine::GameObject::Create("Folder");
    engine::GameObject* hidden = Sprite("Hidden", red, {2, 0, 0});
    hidden->transform->SetParent(parent->transform);
    parent->SetActive(false);
    Sprite("FarAway", red, {0, 40, 0});

    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({-2, 0, 0}), RED));
    EXPECT_TRUE(ColorNear(PixelAt({0, 0, 0}), BLACK));
    EXPECT_TRUE(ColorNear(PixelAt({2, 0, 0}), BLACK));
    // The disabled and the inactive sprite appear in neither counter: culled means eligible but
    // out of view, which here is FarAway alone.
    EXPECT_EQ(module.Stats().renderersDrawn, 1);
    EXPECT_EQ(module.Stats().renderersCulled, 1);

    // The camera climbs to the far one; the folder comes back; a destroyed one just goes.
    cameraObject->transform->SetPosition({0, 40, -10});
    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({0, 40, 0}), RED));
    cameraObject->transform->SetPosition({0, 0, -10});
    parent->SetActive(true);
    engine::Destroy(shown);
    Frames(2);
    EXPECT_TRUE(ColorNear(PixelAt({2, 0, 0}), RED));
    EXPECT_TRUE(ColorNear(PixelAt({-2, 0, 0}), BLACK));
}

// GameObject::Create takes no runtime, so new objects join whichever runtime is current. The inner
// fixture becomes current when built, and the outer one takes over again when it goes.
TEST_F(RenderModuleTest, ARuntimeAlongsideKeepsItsObjectsToItself) {
    Sprite("Mine", SolidSprite("green", {0, 1, 0, 1}), {-2, 0, 0});
    {
        enginetest::RuntimeFixture other;
        auto otherBackend = engine::OffscreenBackend::Create({200, 200});
        engine::RenderModule otherModule(*otherBackend);
        other.runtime.AddModule(otherModule);
        engine::GameObject* otherCamera = engine::GameObject::Create("Other Camera");
        otherCamera->transform->SetPosition({0, 0, -10});
        otherCamera->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 1, 1};
        Sprite("Theirs", SolidSprite("red", {1, 0, 0, 1}), {2, 0, 0});
        EXPECT_EQ(engine::Camera::Main(), otherCamera->GetComponent<engine::Camera>());

        // The outer runtime is stepped while the other is current, and must still draw with its
        // own camera and sprites only.
        Frames(1);
        other.Frames(1);
        EXPECT_TRUE(ColorNear(PixelAt({-2, 0, 0}), GREEN));
        EXPECT_TRUE(ColorNear(PixelAt({2, 0, 0}), BLACK));
        EXPECT_EQ(module.Stats().cameras, 1);
        // At 20 pixels a unit, x = 2 lands on pixel 100 + 40 = 140, where Theirs stands. Pixel 60
        // is the place of Mine, which this image must not show.
        EXPECT_TRUE(ColorNear(otherBackend->ReadPixel(140, 100), RED));
        EXPECT_TRUE(ColorNear(otherBackend->ReadPixel(60, 100), BLUE));
    }
    EXPECT_EQ(engine::Camera::Main(), camera);
}

TEST_F(RenderModuleTest, OverlaysDrawOverTheWorldInOrderAndCanBlurWhatLiesBelow) {
    Sprite("World", SolidSprite("green", {0, 1, 0, 1}, {10, 10}));
    // This blur sits on an object without a camera and takes effect through canvas.Blur, at the
    // point in the drawing where it is called.
    auto* messageBlur =
        engine::GameObject::Create("Overlay Blur")->AddComponent<engine::ScreenBlur>();
    messageBlur->iterations = 6;
    messageBlur->blurSpread = 1.0f;

    // Screen pixels from the bottom-left: a white bar in the lower half with an edge at
    // x = 100, the blur, then a white bar in the upper half with the same edge.
    struct Screen : engine::Overlay {
        const engine::ScreenBlur* blur = nullptr;
        void DrawOverlay(engine::OverlayCanvas& canvas) override {
            canvas.Quad({}, {0, 0}, {100, 100}, glm::vec4(1));
            canvas.Quad({}, {100, 0}, {200, 100}, glm::vec4(0, 0, 0, 1));
            canvas.Blur(*blur);
            canvas.Quad({}, {0, 100}, {100, 200}, glm::vec4(1));
            canvas.Quad({}, {100, 100}, {200, 200}, glm::vec4(0, 0, 0, 1));
        }
    } screen;
    screen.blur = messageBlur;
    // Drawn later though added first; it takes itself off while drawing.
    struct Badge : engine::Overlay {
        engine::RenderModule* module = nullptr;
        int draws = 0;
        void DrawOverlay(engine::OverlayCanvas& canvas) override {
            ++draws;
            canvas.Quad({}, {180, 180}, {200, 200}, glm::vec4(1, 0, 0, 1));
            // Removal happens inside the module's own drawing of the overlays, so its walk over
            // them has to survive the list changing.
            module->RemoveOverlay(*this);
        }
    } badge;
    badge.module = &module;
    module.AddOverlay(badge, 10);
    module.AddOverlay(screen, 0);

    Frames(1);
    EXPECT_EQ(badge.draws, 1);
    // Screen paints this corner black, so red here means that the badge with order 10 was drawn
    // after it.
    EXPECT_TRUE(ColorNear(backend->ReadPixel(190, 190), RED));
    // Both rows have their edge at x = 100. Row 50 was drawn before the blur and is softened; row
    // 150 came after it and keeps the full step of 255.
    const int below = std::abs(backend->ReadPixel(101, 50).r - backend->ReadPixel(98, 50).r);
    const int above = std::abs(backend->ReadPixel(101, 150).r - backend->ReadPixel(98, 150).r);
    EXPECT_LT(below, 100);
    EXPECT_EQ(above, 255);

    Frames(1);
    EXPECT_EQ(badge.draws, 1);
    EXPECT_TRUE(ColorNear(backend->ReadPixel(190, 190), BLACK));
    messageBlur->SetEnabled(false);  // a disabled blur is passed over
    Frames(1);
    EXPECT_EQ(std::abs(backend->ReadPixel(101, 50).r - backend->ReadPixel(98, 50).r), 255);
    // The module outlives this local overlay and must not keep a reference to it.
    module.RemoveOverlay(screen);
}

TEST_F(RenderModuleTest, TexturesRedrawWhenTheirPixelsChangeAndGoQuietlyWhenReleased) {
    auto texture = engine::Texture::Solid("changing", 4, 4, {1, 0, 0, 1});
    engine::GameObject* object =
        Sprite("Changing", engine::Sprite::FromTexture("changing", texture, 4.0f));
    // Drawing once before SetPixels means that the change has to reach a texture already in use.
    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({0, 0, 0}), RED));
    ASSERT_TRUE(
        texture->SetPixels(4, 4, Pixels(4, 4, [](int, int) { return glm::vec4(0, 0, 1, 1); })));
    {
        LogCapture log;
        EXPECT_FALSE(texture->SetPixels(3, 4, {}));  // a wrong size is refused
        EXPECT_TRUE(log.Contains("'changing'"));
        EXPECT_FALSE(engine::Texture::Create("empty", 0, 0, {}));
        EXPECT_TRUE(log.Contains("'empty'"));
    }
    // Blue shows that the accepted pixels arrived and that the refused call left them alone.
    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({0, 0, 0}), BLUE));

    // The sprite and texture go; a new texture of another size takes the place.
    object->GetComponent<engine::SpriteRenderer>()->SetSprite(SolidSprite("green", {0, 1, 0, 1}));
    // The renderer has already let go of the old sprite, so this drops the last reference the test
    // holds.
    texture.reset();
    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({0, 0, 0}), GREEN));
}

TEST_F(RenderModuleTest, StageSceneDrawsEveryPieceWithOneCallPerRun) {
    engine::Random::Seed(3);
    // The fixture's camera pointers dangle from here on, so PixelAt must not be used in this test.
    runtime.DestroyImmediate(cameraObject);  // the scene brings its own
    StageScene scene = BuildStageScene(module);
    for (int frame = 0; frame < 80; ++frame) {  // past the particles' one-second lives
        scene.Step(frame);
        Frames(1);
    }
    const engine::RenderStats& stats = module.Stats();
    EXPECT_EQ(stats.renderersDrawn, StageScene::SPRITES + StageScene::MESHES + StageScene::TRAILS +
                                        StageScene::PARTICLE_SYSTEMS);
    EXPECT_EQ(stats.renderersCulled, 0);
    // After 80 frames, about 1.33 s, births and deaths balance and the count hovers around 200
    // instead of still climbing.
    EXPECT_NEAR(stats.particles, 200, 20);
    EXPECT_GT(stats.runs, 10);
    EXPECT_EQ(stats.drawCalls, stats.runs);
    EXPECT_EQ(stats.batches, stats.runs);
    EXPECT_EQ(backend->Stats().blurPasses, 3);

    // The null backend gets the same list and would make the same calls.
    engine::NullBackend null(backend->OutputSize());
    // Execute replays the module's last frame, so no further frame may run before the two counts
    // are compared.
    null.Execute(module.LastFrame());
    EXPECT_EQ(null.Stats().drawCalls, stats.drawCalls);
}

// NaN, huge and negative values go into each kind of renderer at once. The frame has to finish
// within the engine's limits, and valid sprites sharing a batch with bad ones must still appear.
TEST_F(RenderModuleTest, BrokenNumbersNeverStopTheFrameNorSpoilTheirBatch) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto green = SolidSprite("green", {0, 1, 0, 1});
    Sprite("Good", green, {-2, 0, 0});
    // Same sprite, so the same batch as the good one.
    Sprite("Lost", green)->transform->SetPosition({nan, 0, 0});
    engine::GameObject* band = Sprite("Band", green, {0, 3, 0});
    band->transform->SetLocalScale({1e30f, 1, 1});
    engine::GameObject* mesh = engine::GameObject::Create("Mesh");
    auto* meshRenderer = mesh->AddComponent<engine::MeshRenderer>();
    auto tiled = engine::Material::Create("Tiled");
    tiled->sprite = green;
    meshRenderer->SetSharedMaterial(tiled);
    meshRenderer->mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    meshRenderer->mesh->uvs = {{nan, 0}, {1e20f, 0}, {0, -1e20f}};
    meshRenderer->mesh->indices = {0, 1, 2};

    auto* particles = engine::GameObject::Create("Sparks")->AddComponent<engine::ParticleSystem>();
    particles->main.startSize = nan;
    particles->main.startSpeed = 1e30f;
    particles->main.maxParticles = 1 << 30;
    particles->emission.rateOverTime = 1e12f;
    // A zero interval puts all million cycles at the same moment, so only a cap on the work lets
    // the frame end.
    particles->emission.bursts = {{0.0f, 1e12f, 1000000, 0.0f}};
    particles->main.duration = -1.0f;
    auto* trail = engine::GameObject::Create("Trail")->AddComponent<engine::TrailRenderer>();
    trail->time = nan;
    trail->widthMultiplier = nan;
    trail->minVertexDistance = -1.0f;
    auto* blur = cameraObject->AddComponent<engine::ScreenBlur>();
    blur->iterations = 1 << 30;
    blur->blurSpread = nan;

    for (int frame = 0; frame < 3; ++frame) {
        // Moving each frame gives the trail new points to handle despite its NaN time and negative
        // vertex distance.
        trail->transform->SetPosition({static_cast<float>(frame), 0, 0});
        Frames(1);
    }
    EXPECT_LE(particles->ParticleCount(), engine::ParticleSystem::MAX_PARTICLES_LIMIT);
    // The huge iteration count is cut to the limit rather than ignored, and the NaN spread does
    // not stop the passes.
    EXPECT_EQ(backend->Stats().blurPasses, engine::ScreenBlur::MAX_ITERATIONS);

    // The good sprite still shows, and the endless band as far as the screen goes.
    blur->SetEnabled(false);
    // The sparks have extreme sizes and speeds and could cover the pixels checked below.
    particles->gameObject->SetActive(false);
    Frames(1);
    EXPECT_TRUE(ColorNear(PixelAt({-2, 0, 0}), GREEN));
    // The trail ended its moves at x = 2, so black here also shows that a NaN width draws nothing.
    EXPECT_TRUE(ColorNear(PixelAt({2, 0, 0}), BLACK));
    EXPECT_TRUE(ColorNear(PixelAt({-4.9f, 3, 0}), GREEN));
    EXPECT_TRUE(ColorNear(PixelAt({4.9f, 3, 0}), GREEN));
}

TEST(SdlBackendTest, DrawsThroughTheRendererOfAWindow) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // The software renderer needs no graphics hardware, so the test can run on a machine without a
    // display.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The inner scope destroys module, backend and runtime, in that order, before the SDL
        // renderer they draw through.
        enginetest::RuntimeFixture fixture;
        engine::SdlBackend backend(renderer);
        engine::RenderModule module(backend);
        fixture.runtime.AddModule(module);
        EXPECT_EQ(backend.OutputSize(), glm::ivec2(64, 48));
        engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->transform->SetPosition({0, 0, -10});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->backgroundColor = {0, 0, 1, 1};
        // The view is 2 * 2.4 = 4.8 units high, and 48 pixels / 4.8 gives 10.
        camera->orthographicSize = 2.4f;  // 10 pixels a unit
        engine::GameObject* object = engine::GameObject::Create("Red");
        // The centre lands on pixel 32 - 12 = 20, and the one-unit sprite covers about 15 to 25.
        object->transform->SetPosition({-1.2f, 0, 0});
        object->AddComponent<engine::SpriteRenderer>()->SetSprite(SolidSprite("red", {1, 0, 0, 1}));
        fixture.Frames(1);
        EXPECT_EQ(backend.Stats().drawCalls, 1);

        // Read back from the window: x = 20 is inside the sprite (20 px from the centre), 60 not.
        Uint32 pixels[64 * 48];
        // RGBA32 fixes the byte order in memory on any platform, which lets the lambda below take
        // red from the first byte.
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels, 64 * 4),
                  0);
        auto at = [&](int x, int y) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(&pixels[y * 64 + x]);
            return glm::u8vec4(p[0], p[1], p[2], p[3]);
        };
        EXPECT_TRUE(ColorNear(at(20, 24), RED));
        EXPECT_TRUE(ColorNear(at(60, 24), BLUE));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

// GetBounds is asked right after each change with no frame between, so a box kept from an earlier
// frame must be noticed as stale at once. The two frames at the start give it the chance to be
// kept.
TEST_F(RenderModuleTest, ASpriteBoxKeptFromTheLastFrameFollowsMovesFlipsAndNewSprites) {
    engine::GameObject* leaf = Sprite("Leaf", SolidSprite("leaf", glm::vec4(1), {2.0f, 1.0f}));
    auto* renderer = leaf->GetComponent<engine::SpriteRenderer>();
    Frames(2);
    EXPECT_EQ(renderer->GetBounds().min, glm::vec3(-1.0f, -0.5f, 0.0f));

    leaf->transform->SetParent(engine::GameObject::Create("Holder")->transform);
    // The leaf's own local position is untouched; its box still moves from -1 to 3 - 1 = 2.
    leaf->transform->Parent()->SetPosition({3.0f, 0.0f, 0.0f});  // moved through its parent
    EXPECT_EQ(renderer->GetBounds().min, glm::vec3(2.0f, -0.5f, 0.0f));

    auto offCentre = SolidSprite("offCentre", glm::vec4(1), {2.0f, 1.0f});
    // With the pivot at the lower left corner the box runs from x = 3 to 5.
    offCentre->pivot = {0.0f, 0.0f};
    renderer->SetSprite(offCentre);
    EXPECT_EQ(renderer->GetBounds().min, glm::vec3(3.0f, 0.0f, 0.0f));
    // The flag is assigned directly, with no call that could announce the change. The box turns
    // over to x = 1 to 3.
    renderer->flipX = true;  // mirrored about the pivot
    EXPECT_EQ(renderer->GetBounds().min, glm::vec3(1.0f, 0.0f, 0.0f));
}
