// The physics of a whole built stage (the scene the benchmark measures): the frog thrown about
// among moving pieces stays in the column and meets coins and pieces; then, kinematic, it
// flies up the coin lane and takes every coin exactly once.

#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/StageScene.h"

using namespace physicstest;

TEST(Physics2DStage, FrogStaysInTheColumnAndMeetsWhatItPasses) {
    LogCapture log;
    PhysicsFixture fixture;
    stagescene::Scene scene = stagescene::Build();
    EXPECT_EQ(fixture.physics.Stats().fixtures, 123 + 20 + 60 + 6 + 1);

    int coinsBefore = 0;
    for (int step = 0; step < 3000; ++step) {
        scene.Move(step, 0.02f);
        glm::vec2 impulse;
        if (stagescene::Scene::ThrowAt(step, impulse)) {
            scene.frogBody->SetVelocity({0, 0});
            scene.frogBody->AddImpulse(impulse);
        }
        fixture.physics.FixedStep(0.02f);
        const glm::vec3 p = scene.frog->transform->Position();
        ASSERT_LT(std::abs(p.x), stagescene::COLUMN_HALF_WIDTH) << "step " << step;
        ASSERT_GT(p.y, 0.0f) << "step " << step;
    }
    for (auto* coin : scene.coinCounters)
        coinsBefore += coin->triggers;
    EXPECT_GT(coinsBefore, 0);
    EXPECT_GE(scene.frogCounter->triggers, coinsBefore);
    EXPECT_GT(scene.frogCounter->collisions, 20);
    EXPECT_TRUE(log.lines.empty()) << log.Joined();

    // The clear flight: kinematic, full kinematic contacts, moved by its transform.
    scene.frogBody->SetBodyType(engine::RigidBodyType2D::Kinematic);
    scene.frogBody->SetUseFullKinematicContacts(true);
    std::vector<int> before;
    for (auto* coin : scene.coinCounters)
        before.push_back(coin->triggers);
    for (int step = 0; step < 1000; ++step) {
        scene.Move(3000 + step, 0.02f);
        scene.frog->transform->SetPosition({0.0f, 2.0f + 0.297f * static_cast<float>(step), 0.0f});
        fixture.physics.FixedStep(0.02f);
    }
    for (int i = 0; i < stagescene::LANE_COINS; ++i) {
        const std::size_t c = scene.coinCounters.size() - stagescene::LANE_COINS + i;
        EXPECT_EQ(scene.coinCounters[c]->triggers - before[c], 1) << "lane coin " << i;
    }
    EXPECT_TRUE(log.lines.empty()) << log.Joined();
}
