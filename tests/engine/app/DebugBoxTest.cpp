#include <gtest/gtest.h>

#include "engine/app/DebugBox.h"
#include "engine/core/Transform.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::DebugBox;
using engine::GameObject;
using rendertest::BLACK;
using rendertest::BLUE;
using rendertest::GREEN;
using rendertest::RED;

// 10 pixels per world unit: the camera shows 9.6 units above and below the origin.
constexpr int W = 108, H = 192;

class DebugBoxTest : public rendertest::RenderFixture, public testing::Test {
protected:
    DebugBoxTest() : RenderFixture({W, H}, 9.6f) {}

    GameObject* Box(const char* name, glm::vec3 position, glm::vec2 size, glm::vec4 color,
                    engine::Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform->SetLocalPosition(position);
        auto* box = object->AddComponent<DebugBox>();
        box->size = size;
        box->color = color;
        return object;
    }
    // The drawn pixel at (x, y) from the top-left, as an image viewer shows it.
    glm::u8vec4 At(int x, int y) const { return backend->ReadPixel(x, H - 1 - y); }
};

TEST_F(DebugBoxTest, DrawsThroughItsWholeTransformWithTheWorldCamera) {
    // A 2 x 2 box at the origin: pixels 44..63 by 86..105 around the centre (54, 96).
    Box("Plain", {0, 0, 0}, {2, 2}, {1, 0, 0, 1});
    // Turned 45 degrees at (3, 5) = pixel (84, 46): a diamond reaching 14 pixels along the axes.
    Box("Turned", {3, 5, 0}, {2, 2}, {0, 1, 0, 1})->transform->SetLocalEulerAngles({0, 0, 45});
    // A 1 x 1 box one unit right of a parent scaled 2 at (-3, -5): a 2 x 2 box at (-1, -5).
    GameObject* parent = GameObject::Create("Parent");
    parent->transform->SetLocalPosition({-3, -5, 0});
    parent->transform->SetLocalScale({2, 2, 1});
    Box("Child", {1, 0, 0}, {1, 1}, {0, 0, 1, 1}, parent->transform);
    // Not active: not drawn.
    Box("Hidden", {-3, 5, 0}, {2, 2}, {1, 1, 1, 1})->SetActive(false);

    Frames(1);
    EXPECT_EQ(module.Stats().renderersDrawn, 3);

    struct Probe {
        int x, y;
        glm::vec3 expected;
        const char* why;
    };
    const Probe probes[] = {
        {54, 96, RED, "centre of the plain box"},
        {45, 87, RED, "near its top-left corner"},
        {41, 96, BLACK, "left of it"},
        {54, 108, BLACK, "below it"},
        {84, 46, GREEN, "centre of the turned box"},
        {96, 46, GREEN, "along its diagonal, past a square's edge"},
        {92, 38, BLACK, "in a square's corner, outside the diamond"},
        {44, 146, BLUE, "centre of the child, moved and scaled by its parent"},
        {52, 146, BLUE, "8 pixels right of the child's centre: inside only when scaled"},
        {57, 146, BLACK, "past the child's scaled edge"},
        {24, 46, BLACK, "the hidden box"},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(rendertest::ColorNear(At(p.x, p.y), p.expected))
            << p.why << " at (" << p.x << ", " << p.y << ")";
    }

    // Its bounds follow the same transform, so a camera looking away culls it.
    cameraObject->transform->SetPosition({100.0f, 0.0f, -10.0f});
    Frames(1);
    EXPECT_EQ(module.Stats().renderersDrawn, 0);
    EXPECT_EQ(module.Stats().renderersCulled, 3);
}

}  // namespace
