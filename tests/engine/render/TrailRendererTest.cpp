// Trail points: when they are dropped, how long they live in game time, and what the trail
// covers.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace rendertest;

namespace {

class TrailRendererTest : public enginetest::RuntimeFixture, public testing::Test {
protected:
    TrailRendererTest() {
        runtime.AddModule(module);
        object = engine::GameObject::Create("Frog");
        trail = object->AddComponent<engine::TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.25f;
        trail->widthMultiplier = 0.4f;
    }
    // One frame with the object at x.
    void StepTo(float x) {
        object->transform->SetPosition({x, 0.0f, 0.0f});
        Frames(1);
    }

    engine::NullBackend backend{{100, 100}};
    engine::RenderModule module{backend};
    engine::GameObject* object = nullptr;
    engine::TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, PointsAreDroppedEveryMinimumDistanceAndLiveTheirTimeInGameTime) {
    for (int i = 0; i <= 10; ++i)
        StepTo(0.1f * i);  // 1 unit in steps of 0.1
    // Dropped at 0, 0.3, 0.6, 0.9 (each at least 0.25 from the last).
    ASSERT_EQ(trail->PositionCount(), 4);
    EXPECT_NEAR(trail->GetPosition(1).x, 0.3f, 1e-5f);
    EXPECT_NEAR(trail->GetPosition(3).x, 0.9f, 1e-5f);
    const engine::Bounds bounds = trail->GetBounds();
    EXPECT_NEAR(bounds.min.x, -0.2f, 1e-5f);  // half the width around the path
    EXPECT_NEAR(bounds.max.x, 1.2f, 1e-5f);
    EXPECT_NEAR(bounds.max.y, 0.2f, 1e-5f);

    // At a quarter of the speed points linger four times as long: 1.33 s of real time later
    // (0.33 s of game time) only the oldest, dropped 0.5 s of game time ago, is gone.
    engine::Time::timeScale = 0.25f;
    Frames(80);
    EXPECT_EQ(trail->PositionCount(), 3);
    Frames(60);
    EXPECT_EQ(trail->PositionCount(), 1);  // only the object's own point, renewed every frame
    engine::Time::timeScale = 1.0f;
}

TEST_F(TrailRendererTest, NotEmittingDropsNothingAndTheRestAgesAway) {
    for (int i = 0; i <= 5; ++i)
        StepTo(0.3f * i);
    EXPECT_EQ(trail->PositionCount(), 6);
    trail->emitting = false;
    for (int i = 6; i <= 10; ++i)
        StepTo(0.3f * i);
    EXPECT_LE(trail->PositionCount(), 6);
    for (int i = 0; i < trail->PositionCount(); ++i)
        EXPECT_LE(trail->GetPosition(i).x, 1.5f + 1e-5f);
    Frames(40);
    EXPECT_EQ(trail->PositionCount(), 0);
    EXPECT_TRUE(trail->GetBounds().IsEmpty());
}

}  // namespace
