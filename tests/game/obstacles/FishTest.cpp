// The background fish: the controller's generator (how many, where they start in the ready and
// playing states), a fish's ways out of the view, and the reset between attempts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/obstacles/Fish.h"
#include "game/player/ObjectPoolManager.h"
#include "tests/engine/core/Probe.h"

namespace {

constexpr float FRAME = 1.0f / 50.0f;
constexpr float VIEW_HALF_HEIGHT = 9.6f;
constexpr float VIEW_HALF_WIDTH = VIEW_HALF_HEIGHT * GameManager::SCREEN_ASPECT;  // 5.4
const std::vector<std::string> FISH_NAMES = {"Fish_A", "Fish_B"};

class FishTest : public enginetest::RuntimeFixture, public testing::Test {
protected:
    FishTest() {
        engine::Random::Seed(11);
        // Pooled copies are cloned through the registered fields.
        RegisterGameComponents(engine::ComponentRegistry::Global());
        engine::Camera::SetScreenSize({1080, 1920});
        engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject->tag = "MainCamera";
        camera = cameraObject->transform;
        camera->SetPosition({0.0f, 0.0f, -10.0f});
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = VIEW_HALF_HEIGHT;

        engine::GameObject* poolObject = engine::GameObject::Create("PoolManager");
        engine::GameObject* templates =
            engine::GameObject::Create("Templates", poolObject->transform);
        templates->SetActive(false);
        pools = poolObject->AddComponent<ObjectPoolManager>();
        for (const std::string& name : FISH_NAMES) {
            engine::GameObject* fish = engine::GameObject::Create(name, templates->transform);
            // Slow enough that none crosses the view during a test unless it is meant to.
            auto* component = fish->AddComponent<Fish>();
            component->minSpeed = 0.01f;
            component->maxSpeed = 0.02f;
            pools->poolList.emplace_back(fish);
        }
        pools->defaultAmount = 3;

        engine::GameObject* object = engine::GameObject::Create("GameManager");
        object->SetActive(false);
        gm = object->AddComponent<GameManager>();
        gm->fishNames = FISH_NAMES;
        goal = engine::GameObject::Create("Goal")->transform;
        goal->SetPosition({0.0f, 200.0f, 0.0f});
        gm->goalLine = goal;
        gm->UIAnim = engine::GameObject::Create("MainMenu")->AddComponent<engine::Animator>();
        object->SetActive(true);
        Frames(10);  // the pools fill
    }

    void Frames(int count) { RuntimeFixture::Frames(count, FRAME); }
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / FRAME))); }

    std::vector<engine::GameObject*> Swimming() const {
        std::vector<engine::GameObject*> out;
        for (const auto& [name, pool] : pools->objectPoolList)
            for (std::size_t i = 0; i < pool.folder->ChildCount(); ++i)
                if (pool.folder->Child(i)->ActiveSelf()) out.push_back(pool.folder->Child(i));
        return out;
    }
    std::size_t Copies() const {
        std::size_t count = 0;
        for (const auto& [name, pool] : pools->objectPoolList)
            count += pool.folder->ChildCount();
        return count;
    }

    engine::Transform* camera = nullptr;
    engine::Transform* goal = nullptr;
    ObjectPoolManager* pools = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(FishTest, AtMostSixSwimAndAFinishedOneIsReplacedAtTheNextRound) {
    gm->SetState(PlayerState::READY);
    EXPECT_EQ(gm->fishCount, 1) << "the first fish goes at once";
    Seconds(5.0f);
    EXPECT_EQ(gm->fishCount, GameManager::FISH_COUNT_MAX);
    EXPECT_EQ(Swimming().size(), 6u);
    EXPECT_EQ(gm->fishes.size(), 6u);

    // One reaches the goal line's height: gone at its next step, replaced within a round.
    engine::GameObject* first = gm->fishes.front().Get();
    first->transform->SetPosition({0.0f, goal->Position().y, 0.0f});
    Frames(2);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(gm->fishCount, 5);
    Seconds(0.5f);
    EXPECT_EQ(gm->fishCount, 6);
    EXPECT_EQ(gm->fishes.size(), 6u) << "only the fish out swimming are listed";
}

TEST_F(FishTest, NoFishAreSentOutsideTheReadyAndPlayingStates) {
    gm->SetState(PlayerState::READY);
    ASSERT_EQ(gm->fishCount, 1);
    // The generator keeps running; only the state it finds decides.
    for (PlayerState state : {PlayerState::DEFAULT, PlayerState::PAUSING, PlayerState::GAMEOVER,
                              PlayerState::STAGECLEAR, PlayerState::NONE}) {
        SCOPED_TRACE(static_cast<int>(state));
        gm->_playerState = state;
        Seconds(1.5f);
        EXPECT_EQ(gm->fishCount, 1);
    }
    gm->_playerState = PlayerState::PLAYING;
    Seconds(0.5f);
    EXPECT_EQ(gm->fishCount, 2);
}

TEST_F(FishTest, ReadyFishStartAnywhereFromTheCentreUpPlayingFishAboveTheView) {
    const struct {
        const char* name;
        PlayerState state;
        float lowest;  // above the camera
        float sideX;   // distance of the start from the camera's x
        glm::vec3 offset;
    } cases[] = {
        {"ready", PlayerState::READY, 0.0f, VIEW_HALF_WIDTH + 2.5f, {-2.5f, 0.0f, 0.0f}},
        {"playing", PlayerState::PLAYING, VIEW_HALF_HEIGHT, VIEW_HALF_WIDTH, {0.0f, 0.0f, 0.0f}},
    };
    const glm::vec3 c{3.0f, 40.0f, -10.0f};
    camera->SetPosition(c);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        float lowest = 1e9f;
        float highest = -1e9f;
        int left = 0;
        for (int round = 0; round < 8; ++round) {
            gm->SetState(PlayerState::READY);
            if (k.state == PlayerState::PLAYING) {
                gm->FrogFirstFire();
                gm->ResetFishes();  // drop the one sent on entering the ready state
            }
            Seconds(3.5f);
            ASSERT_EQ(gm->fishCount, 6);
            EXPECT_EQ(gm->initPosHorizontalOffset, k.offset);
            for (const auto& ref : gm->fishes) {
                const engine::Transform* fish = ref->transform;
                const glm::vec3 at = fish->Position() - c;
                lowest = std::min(lowest, at.y);
                highest = std::max(highest, at.y);
                // Outside the side it swims away from: mirrored when heading left.
                const bool headsLeft = fish->LocalScale().x < 0.0f;
                left += headsLeft ? 1 : 0;
                EXPECT_NEAR(at.x, headsLeft ? k.sideX : -k.sideX, 0.1f);  // a slow swim since
                EXPECT_EQ(fish->Position().z, 0.0f);
            }
        }
        EXPECT_GE(lowest, k.lowest);
        EXPECT_LE(highest, VIEW_HALF_HEIGHT + GameManager::initPosVerticalOffset);
        // The draws cover the band: ready fish also start low in the view.
        EXPECT_LT(lowest, k.lowest + 3.0f);
        EXPECT_GT(highest, VIEW_HALF_HEIGHT + GameManager::initPosVerticalOffset - 3.0f);
        EXPECT_GT(left, 8);
        EXPECT_LT(left, 40);
    }
}

// One fish sent by hand from (0, 12) toward x = destX, its band ending at y = 32.
TEST_F(FishTest, AFishLeavesAtItsDestinationBelowTheViewOrAtTheGoal) {
    const struct {
        const char* name;
        float goalY;
        float cameraY;  // after it set off
        float destX;
        bool removed;
    } cases[] = {
        {"swimming on", 200.0f, 0.0f, 100.0f, false},
        {"band scrolled out below the view", 200.0f, 32.0f + VIEW_HALF_HEIGHT + 0.1f, 100.0f, true},
        {"band still at the bottom edge", 200.0f, 32.0f + VIEW_HALF_HEIGHT - 0.1f, 100.0f, false},
        {"at the goal line's height", 12.0f, 0.0f, 100.0f, true},
        {"just below the goal line", 12.5f, 0.0f, 100.0f, false},
        {"past its destination", 200.0f, 0.0f, 0.0001f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        goal->SetPosition({0.0f, c.goalY, 0.0f});
        camera->SetPosition({0.0f, 0.0f, -10.0f});
        engine::GameObject* object = pools->Get("Fish_A");
        ASSERT_NE(object, nullptr);
        gm->fishCount = 1;
        object->GetComponent<Fish>()->StartMoving(1, {0.0f, 12.0f, 0.0f}, c.destX, 32.0f);
        camera->SetPosition({0.0f, c.cameraY, -10.0f});
        Frames(3);
        EXPECT_EQ(!object->ActiveSelf(), c.removed);
        EXPECT_EQ(gm->fishCount, c.removed ? 0 : 1);
        if (c.removed) {
            EXPECT_EQ(object->transform->Position(), glm::vec3(0.0f)) << "waits at the origin";
        } else {
            EXPECT_GT(object->transform->Position().x, 0.0f);
            EXPECT_FLOAT_EQ(object->transform->Position().y, 12.0f);
            pools->Free(object);
        }
    }
}

TEST_F(FishTest, AResetClearsTheFishAndTheNextAttemptReusesThem) {
    gm->SetState(PlayerState::READY);
    Seconds(3.0f);
    ASSERT_EQ(gm->fishCount, 6);
    std::vector<engine::GameObject*> before = Swimming();
    gm->ResetFishes();
    EXPECT_EQ(gm->fishCount, 0);
    EXPECT_TRUE(gm->fishes.empty());
    EXPECT_TRUE(Swimming().empty());
    // Back in the pool, plain and at the origin (a fish swimming left was mirrored).
    for (engine::GameObject* fish : before) {
        EXPECT_EQ(fish->transform->LocalScale(), glm::vec3(1.0f));
        EXPECT_EQ(fish->transform->Position(), glm::vec3(0.0f));
    }
    // Attempt after attempt, the same copies swim again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        gm->SetState(PlayerState::READY);
        Seconds(3.0f);
        EXPECT_EQ(gm->fishCount, 6);
    }
    // Reset fish went back to the pool: no template ever needs more copies than can swim.
    EXPECT_LE(Copies(), FISH_NAMES.size() * GameManager::FISH_COUNT_MAX);
}

}  // namespace
