// The orthographic camera: conversions between screen and world, its view, and which camera
// is the main one.

#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

using namespace rendertest;

namespace {

class CameraTest : public enginetest::RuntimeFixture, public testing::Test {
protected:
    ~CameraTest() override { engine::Camera::SetScreenSize({1080, 1920}); }
    engine::Camera* MakeCamera(const char* name, glm::vec3 position, float size) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform->SetPosition(position);
        auto* camera = object->AddComponent<engine::Camera>();
        camera->orthographicSize = size;
        return camera;
    }
};

testing::AssertionResult VecNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
    struct Case {
        glm::ivec2 screen;
        glm::vec3 cameraPosition;
        float size;
        glm::vec3 screenPoint;  // pixels from the bottom-left, z in front of the camera
        glm::vec3 world;
    };
    const Case cases[] = {
        // Portrait 9:16 at size 5: the view is 5.625 x 10 units.
        {{1080, 1920}, {0, 0, -10}, 5.0f, {540, 960, 10}, {0, 0, 0}},
        {{1080, 1920}, {0, 0, -10}, 5.0f, {1080, 1920, 0}, {2.8125f, 5, -10}},
        {{1080, 1920}, {0, 0, -10}, 5.0f, {0, 0, 0}, {-2.8125f, -5, -10}},
        // The camera climbed 50 units; a wider screen shows more sideways at the same height.
        {{1080, 1920}, {1, 50, -10}, 5.0f, {270, 1440, 0}, {1 - 1.40625f, 52.5f, -10}},
        {{1536, 2048}, {0, 0, -10}, 5.0f, {1536, 1024, 0}, {3.75f, 0, -10}},
        {{200, 200}, {0, 0, -10}, 2.5f, {150, 50, 10}, {1.25f, -1.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " at ("
                                        << c.screenPoint.x << ", " << c.screenPoint.y << ")");
        engine::Camera::SetScreenSize(c.screen);
        engine::Camera* camera = MakeCamera("Camera", c.cameraPosition, c.size);
        EXPECT_FLOAT_EQ(camera->Aspect(), float(c.screen.x) / float(c.screen.y));
        EXPECT_TRUE(VecNear(camera->ScreenToWorldPoint(c.screenPoint), c.world));
        EXPECT_TRUE(VecNear(camera->WorldToScreenPoint(c.world), c.screenPoint, 1e-2f));
        const glm::vec3 viewport = camera->WorldToViewportPoint(c.world);
        EXPECT_TRUE(VecNear(camera->ViewportToWorldPoint(viewport), c.world));
        runtime.DestroyImmediate(camera->gameObject);
    }
}

TEST_F(CameraTest, ViewFollowsPositionRotationAndSizeAndABadSizeStaysUsable) {
    engine::Camera::SetScreenSize({100, 200});
    engine::Camera* camera = MakeCamera("Camera", {3, 4, -10}, 2.0f);
    engine::Bounds view = camera->ViewBounds();
    EXPECT_TRUE(VecNear(view.min, {2, 2, -10}));
    EXPECT_TRUE(VecNear(view.max, {4, 6, -10}));

    // A quarter turn about z: the tall view lies on its side, its right edge facing +y.
    camera->transform->SetEulerAngles({0, 0, 90});
    view = camera->ViewBounds();
    EXPECT_TRUE(VecNear(view.min, {1, 3, -10}));
    EXPECT_TRUE(VecNear(view.max, {5, 5, -10}));
    EXPECT_TRUE(VecNear(camera->WorldToScreenPoint({3, 5, 0}), {100, 100, 10}));

    for (float size : {0.0f, -3.0f}) {
        camera->orthographicSize = size;
        const glm::vec3 world = camera->ScreenToWorldPoint({10, 10, 0});
        EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y)) << "size " << size;
    }
}

TEST_F(CameraTest, MainIsTheTaggedActiveCameraWithTheLowestDepth) {
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    engine::Camera* ui = MakeCamera("UI", {}, 5);
    ui->depth = -1;
    EXPECT_EQ(engine::Camera::Main(), ui);  // nothing tagged: any active camera

    engine::Camera* world = MakeCamera("World", {}, 5);
    engine::Camera* second = MakeCamera("Second", {}, 5);
    world->gameObject->tag = second->gameObject->tag = "MainCamera";
    world->depth = 1;
    second->depth = 2;
    EXPECT_EQ(engine::Camera::Main(), world);
    world->gameObject->SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(), ui);
}

TEST_F(CameraTest, CamerasDrawInDepthOrderEachClearingOrNotAndOnlyTheirLayers) {
    auto backend = engine::OffscreenBackend::Create({100, 100});
    engine::RenderModule module(*backend);
    runtime.AddModule(module);

    engine::Camera* back = MakeCamera("Back", {0, 0, -10}, 5);
    back->backgroundColor = {0, 0, 1, 1};
    back->depth = 0;
    engine::Camera* front = MakeCamera("Front", {0, 0, -10}, 5);
    front->depth = 1;
    front->clearFlags = engine::CameraClearFlags::Nothing;
    front->cullingMask = 1 << 5;

    // A small green square on layer 5 (only the front camera) at the left, and a red one on
    // layer 0 (only the back one) at the right.
    engine::GameObject* left = engine::GameObject::Create("Left");
    left->layer = 5;
    left->transform->SetPosition({-2, 0, 0});
    left->AddComponent<engine::SpriteRenderer>()->SetSprite(SolidSprite("g", {0, 1, 0, 1}));
    engine::GameObject* right = engine::GameObject::Create("Right");
    right->transform->SetPosition({2, 0, 0});
    right->AddComponent<engine::SpriteRenderer>()->SetSprite(SolidSprite("r", {1, 0, 0, 1}));
    back->cullingMask = 1 << 0;

    Frames(1);
    EXPECT_TRUE(ColorNear(backend->ReadPixel(30, 50), GREEN));
    EXPECT_TRUE(ColorNear(backend->ReadPixel(70, 50), RED));
    EXPECT_TRUE(ColorNear(backend->ReadPixel(50, 90), BLUE));  // the back camera's clear stays

    // Now the front camera clears too: it hides the back camera's picture.
    front->clearFlags = engine::CameraClearFlags::SolidColor;
    front->backgroundColor = {1, 1, 1, 1};
    Frames(1);
    EXPECT_TRUE(ColorNear(backend->ReadPixel(30, 50), GREEN));
    EXPECT_TRUE(ColorNear(backend->ReadPixel(70, 50), WHITE));
    EXPECT_EQ(engine::Camera::ScreenSize(), glm::ivec2(100, 100));
}

}  // namespace
