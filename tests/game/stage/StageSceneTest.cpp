// The stage on the real game scene: the shipped archives, slots, goal line and colour sets.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/terrain/PathTerrain.h"
#include "tests/game/support/GameSceneFixture.h"

namespace {

class StageSceneTest : public gametest::GameSceneFixture {};

TEST_F(StageSceneTest, StageOneIsBuiltFromTheShippedArchivesInTheSetOfColoursZero) {
    Load();
    ASSERT_EQ(gm->bgColors.size(), 12u);
    ASSERT_GE(gm->patternLayout.size(), 5u);
    EXPECT_FALSE(gm->patterns_start.empty());
    // Applied at creation: the sky and both masks in set 0, each mask on a material of its own.
    EXPECT_EQ(engine::Camera::Main()->backgroundColor, gm->bgColors[0]);
    ASSERT_EQ(gm->gradientMasks.size(), 2u);
    for (const auto& mask : gm->gradientMasks) {
        ASSERT_NE(mask.Get(), nullptr);
        EXPECT_NE(mask.Get()->SharedMaterial(), engine::Material::Default());
    }
    EXPECT_EQ(gm->gradientMasks[0].Get()->SharedMaterial()->Color(), gm->gmColors_up[0]);

    gm->SetState(PlayerState::READY);
    Frames(2);
    ASSERT_EQ(gm->patterns_Instant.size(), 1u);
    engine::GameObject* first = gm->patterns_Instant[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, gm->patterns_start[0]->Name());
    EXPECT_EQ(first->transform->Parent(), gm->patternLayout[0].Get());
    EXPECT_EQ(gm->GoalLine()->Position(), gm->patternLayout[1].Get()->Position());
    auto* terrain = first->GetComponentInChildren<engine::PathTerrain>();
    ASSERT_NE(terrain, nullptr);
    EXPECT_FALSE(terrain->FillMesh().Empty());
}

}  // namespace
