// Falling stones on the shipped game scene: a pattern's stones wait until the view comes near,
// then fall and settle on the shelves below them; a retry puts them back up, waiting again.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/obstacles/FallingObject.h"
#include "game/obstacles/FallingObjectRelease.h"
#include "game/player/CameraFollow.h"
#include "game/stage/PatternTrial.h"
#include "tests/game/support/GameSceneFixture.h"

namespace {

class FallingObjectReleaseTest : public gametest::GameSceneFixture {};

TEST_F(FallingObjectReleaseTest, StonesWaitForTheViewLandOnShelvesAndGoBackUpOnARetry) {
    Load();
    // Its stones stand over a ledge each (local x -3.9 over the ledge at y 20, 3.9 over 26).
    PatternTrial::Install("normal/normal_stone_shelves", false);
    Frames(1);
    gm->SetState(PlayerState::READY);
    Frames(2);
    ASSERT_EQ(gm->patterns_Instant.size(), 1u);
    engine::GameObject* pattern = gm->patterns_Instant[0].Get();
    auto* release = pattern->GetComponent<FallingObjectRelease>();
    ASSERT_NE(release, nullptr);
    std::vector<FallingObject*> stones;
    pattern->GetComponentsInChildren(stones, true);
    ASSERT_EQ(stones.size(), 4u);
    std::vector<glm::vec3> placed;
    for (const FallingObject* stone : stones)
        placed.push_back(stone->transform->LocalPosition());

    Frames(300);  // the frog waits on the platform, far below
    EXPECT_EQ(release->HeldCount(), 4);
    for (std::size_t i = 0; i < stones.size(); ++i)
        EXPECT_EQ(stones[i]->transform->LocalPosition(), placed[i]) << stones[i]->gameObject->name;

    // The view climbs to the pattern's top: every stone is let go and comes to rest.
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    engine::FindObjectOfType<CameraFollow>()->isFollowing = false;
    const glm::vec3 start = camera->transform->Position();
    const float slot = pattern->transform->Position().y;
    camera->transform->SetPosition({start.x, slot + 50.0f - camera->orthographicSize, start.z});
    Frames(2);
    EXPECT_EQ(release->HeldCount(), 0);
    Frames(900);
    // Each settles on the top of the ledge below it (ledges 1 high, stones 0.4 round).
    const struct {
        const char* stone;
        float restY;
    } rests[] = {{"Stone_0", 20.5f + 0.4f}, {"Stone_2", 26.5f + 0.4f}};
    for (const auto& r : rests) {
        const engine::GameObject* stone = pattern->FindChild(r.stone);
        ASSERT_NE(stone, nullptr) << r.stone;
        EXPECT_NEAR(stone->transform->LocalPosition().y, r.restY, 0.02f) << r.stone;
    }

    // A retry: the same instance, every stone back where it was placed and held.
    camera->transform->SetPosition(start);
    engine::FindObjectOfType<CameraFollow>()->isFollowing = true;
    gm->SetState(PlayerState::GAMEOVER);
    Frames(2);
    gm->SetState(PlayerState::READY);
    Frames(2);
    ASSERT_EQ(gm->patterns_Instant[0].Get(), pattern);
    EXPECT_EQ(release->HeldCount(), 4);
    for (std::size_t i = 0; i < stones.size(); ++i)
        EXPECT_EQ(stones[i]->transform->LocalPosition(), placed[i]) << stones[i]->gameObject->name;
}

}  // namespace
