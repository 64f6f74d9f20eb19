/*
 * Renders debug boxes into a memory surface and compares sampled pixels with expected colours,
 * then checks the mapping between screen, world and pixel coordinates on numbers alone. A drawing
 * test creates its boxes in the fixture's runtime, adds the drawer as a module for one frame and
 * reads the result back. Both tests depend on the screen size that DebugView holds statically, so
 * they set it before use and put 1080 x 1920 back at the end.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/app/DebugBox.h"
#include "engine/app/DebugDrawer.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/Probe.h"

namespace {

using engine::DebugBox;
using engine::DebugView;
using engine::GameObject;

// 10 pixels per world unit: the view is 19.2 units tall.
constexpr int W = 108, H = 192;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Rgb; failed comparisons then show the colour values.
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A software renderer on a memory surface: no window, no video driver.
class DebugDrawerTest : public testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, which is why it checks
    // both pointers for null.
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        DebugView::SetScreenSize(W, H);
    }
    void TearDown() override {
        // The renderer draws into the surface, so it is destroyed first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        DebugView::SetScreenSize(1080, 1920);
    }

    // The position is local: with a parent it is moved and scaled by that parent's transform. The
    // object is returned so a test can turn or deactivate it.
    GameObject* Box(const char* name, glm::vec3 position, glm::vec2 size, glm::vec4 color,
                    engine::Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform->SetLocalPosition(position);
        auto* box = object->AddComponent<DebugBox>();
        box->size = size;
        box->color = color;
        return object;
    }

    // Clears, runs one frame (the drawer draws in its render step) and reads the pixels back.
    void DrawFrame(engine::DebugDrawer& drawer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // The drawer is a local of the test and dies before the fixture, so the runtime must not
        // keep it. It is removed ahead of the ASSERT below, which may return early.
        fixture.runtime.AddModule(drawer);
        fixture.Frames(1);
        fixture.runtime.RemoveModule(drawer);
        pixels.assign(W * H, 0);
        ASSERT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, pixels.data(), W * 4),
            0)
            << SDL_GetError();
    }
    // ABGR8888 keeps red in the lowest byte of the 32-bit value: 0xff0000ff gives rgb(255, 0, 0).
    // Alpha is dropped. Rows are W * 4 bytes with no padding, so y * W + x finds the pixel,
    // counted from the top left.
    Rgb At(int x, int y) const {
        const std::uint32_t p = pixels[y * W + x];
        return {int(p & 0xff), int((p >> 8) & 0xff), int((p >> 16) & 0xff)};
    }

    enginetest::RuntimeFixture fixture;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<std::uint32_t> pixels;
};

TEST_F(DebugDrawerTest, DrawsBoxesThroughTheirWholeTransform) {
    const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    // A 2 x 2 box at the origin: pixels 44..63 by 86..105 around the centre (54, 96).
    Box("Plain", {0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    // Turned 45 degrees at (3, 5) = pixel (84, 46): a diamond reaching 14 pixels along the axes.
    Box("Turned", {3, 5, 0}, {2, 2}, {0, 1, 0, 1})->transform->SetLocalEulerAngles({0, 0, 45});
    // A 1 x 1 box one unit right of a parent scaled 2 at (-3, -5): a 2 x 2 box at (-1, -5).
    GameObject* parent = GameObject::Create("Parent");
    // World (x, y) lands on pixel (54 + 10x, 96 - 10y). The child's centre is at x = -3 + 2 * 1 =
    // -1, y = -5, so pixel (44, 146).
    parent->transform->SetLocalPosition({-3, -5, 0});
    parent->transform->SetLocalScale({2, 2, 1});
    Box("Child", {1, 0, 0}, {1, 1}, {0, 0, 1, 1}, parent->transform);
    // Not active: not drawn.
    Box("Hidden", {-3, 5, 0}, {2, 2}, {1, 1, 1, 1})->SetActive(false);

    engine::DebugDrawer drawer(renderer);
    DrawFrame(drawer);
    EXPECT_EQ(drawer.DrawnCount(), 3);

    struct Probe {
        int x, y;
        Rgb expected;
        const char* why;
    };
    // The two diamond probes tell a turned box from an unturned one. (96, 46) is 12 pixels right
    // of the centre: beyond a square's 10, within the diamond's 14.1. (92, 38) is 8 off on both
    // axes: inside the square, but 8 + 8 = 16 exceeds 14.1.
    const Probe probes[] = {
        {54, 96, red, "centre of the plain box"},
        {45, 87, red, "near its top-left corner"},
        {41, 96, black, "left of it"},
        {54, 108, black, "below it"},
        {84, 46, green, "centre of the turned box"},
        {96, 46, green, "along its diagonal, past a square's edge"},
        {92, 38, black, "in a square's corner, outside the diamond"},
        {44, 146, blue, "centre of the child, moved and scaled by its parent"},
        {52, 146, blue, "8 pixels right of the child's centre: inside only when scaled"},
        {57, 146, black, "past the child's scaled edge"},
        {24, 46, black, "the hidden box"},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(At(p.x, p.y), p.expected) << p.why << " at (" << p.x << ", " << p.y << ")";
    }
}

TEST(DebugView, MapsScreenPixelsAndWorldUnitsBothWays) {
    DebugView::SetScreenSize(1080, 1920);  // 100 pixels per unit
    struct Case {
        glm::vec3 screenFromBottomLeft;
        glm::vec2 world;
        glm::vec2 pixelFromTopLeft;
    };
    // Screen y grows upwards and pixel y downwards. In the last case (640 - 540) / 100 = 1 and
    // (1160 - 960) / 100 = 2, while the pixel row is 960 - 200 = 760.
    const Case cases[] = {
        {{540, 960, 0}, {0, 0}, {540, 960}},
        {{0, 0, 0}, {-5.4f, -9.6f}, {0, 1920}},
        {{1080, 1920, 0}, {5.4f, 9.6f}, {1080, 0}},
        {{640, 1160, 0}, {1, 2}, {640, 760}},
    };
    for (const Case& c : cases) {
        const glm::vec2 world = DebugView::ScreenToWorld(c.screenFromBottomLeft);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        const glm::vec2 pixel = DebugView::WorldToPixel(glm::vec3(c.world, 0));
        EXPECT_NEAR(pixel.x, c.pixelFromTopLeft.x, 1e-3f);
        EXPECT_NEAR(pixel.y, c.pixelFromTopLeft.y, 1e-3f);
    }
    // A minimised window (0 x 0) must not divide by zero.
    DebugView::SetScreenSize(0, 0);
    const glm::vec2 world = DebugView::ScreenToWorld({0, 0, 0});
    EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y));
    DebugView::SetScreenSize(1080, 1920);
}

}  // namespace
