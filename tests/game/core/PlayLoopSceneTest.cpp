// The play loop on the real game scene: the lobby it opens in, a throw that starts the stage,
// the goal that clears it, and the save points along the way.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Paths.h"
#include "game/data/PlayerDataStore.h"
#include "game/obstacles/Death.h"
#include "game/player/Frog.h"
#include "tests/game/support/GameSceneFixture.h"

namespace {

class PlayLoopSceneTest : public gametest::GameSceneFixture {
protected:
    std::optional<PlayerData> Saved() const {
        std::string error;
        return ReadPlayerDataFile(SavePath(engine::DataFolder()), error);
    }
    bool Changed(const std::string& line) const {
        return std::find(changes.begin(), changes.end(), line) != changes.end();
    }
};

TEST_F(PlayLoopSceneTest, OpensInTheLobbyWithTheFirstRunDefaultsAndWritesNothing) {
    Load();
    EXPECT_EQ(gm->_playerState, PlayerState::DEFAULT);
    EXPECT_EQ(gm->CurrUIState(), UIState::MAINMENU);
    EXPECT_EQ(gm->CurrStage(), 1);
    EXPECT_EQ(gm->CurrCoin(), 0);
    ASSERT_EQ(gm->CurrSkinData().size(), 1u);
    EXPECT_EQ(gm->CurrSkinData()[0]->skinName, std::optional<std::string>("FrogSkin_0"));
    EXPECT_TRUE(Changed("state DEFAULT"));
    EXPECT_TRUE(Changed("stage 1"));
    EXPECT_FALSE(Saved()) << "no save point has passed yet";
}

TEST_F(PlayLoopSceneTest, PickedUpCoinsWaitForTheNextSavePointAdvertisedCoinsSaveAtOnce) {
    Load();
    gm->GetCoin();
    gm->GetCoin();
    EXPECT_EQ(gm->CurrCoin(), 2);
    EXPECT_TRUE(Changed("coins 2"));
    EXPECT_FALSE(Saved());

    gm->GetCoin(GameManager::WATCH_AD_REWARD_COIN);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->currCoin, 62);
    EXPECT_EQ(Saved()->currStage, 1);

    gm->GetCoin();
    gm->OnApplicationPause(true);  // going to the background is a save point
    EXPECT_EQ(Saved()->currCoin, 63);
    gm->GetCoin();
    gm->OnApplicationQuit();  // and so is quitting
    EXPECT_EQ(Saved()->currCoin, 64);
}

TEST_F(PlayLoopSceneTest, AThrowStartsTheStageAndTheGoalClearsAndSavesIt) {
    Load();
    gm->SetStateByIdx(static_cast<int>(PlayerState::READY));
    Frames(30);
    ASSERT_EQ(gm->_playerState, PlayerState::READY);

    Throw(400.0f);
    Frames(2);
    EXPECT_EQ(gm->_playerState, PlayerState::PLAYING);
    EXPECT_TRUE(gm->IsLaunched());

    // Up to the goal line: put the frog just below it, rising.
    Frog* frog = engine::FindObjectOfType<Frog>();
    ASSERT_NE(frog, nullptr);
    engine::Transform* goal = gm->GoalLine();
    ASSERT_NE(goal, nullptr);
    engine::RigidBody2D* body = frog->gameObject->GetComponent<engine::RigidBody2D>();
    ASSERT_NE(body, nullptr);
    frog->transform->SetPosition({0.0f, goal->Position().y - 1.0f, 0.0f});
    body->SetVelocity({0.0f, 15.0f});
    ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::STAGECLEAR; }, 120));
    EXPECT_EQ(gm->CurrStage(), 2);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->currStage, 2) << "the cleared stage is saved at once";
}

// A deadly area straight above the frog, so that its next throw ends the run.
void PutDeathAbove(Frog& frog) {
    engine::GameObject* urchin = engine::GameObject::Create("Urchin");
    urchin->transform->SetPosition(frog.transform->Position() + glm::vec3(0.0f, 3.0f, 0.0f));
    auto* box = urchin->AddComponent<engine::BoxCollider2D>();
    box->SetSize({3.0f, 1.0f});
    box->SetTrigger(true);
    urchin->AddComponent<Death>();
}

// A death leaves the frog's shape switched off and its body where it died; the next attempt
// puts both back, so the frog touches the world again (it once flew on with its shape left at
// the death point, through deadly areas and the lily pad).
TEST_F(PlayLoopSceneTest, EveryAttemptCanEndAgainAfterARetry) {
    Load();
    Frog* frog = engine::FindObjectOfType<Frog>();
    ASSERT_NE(frog, nullptr);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        gm->SetStateByIdx(static_cast<int>(PlayerState::READY));  // the retry's fade ends here
        Frames(30);
        Throw(400.0f);
        ASSERT_EQ(gm->_playerState, PlayerState::PLAYING);
        PutDeathAbove(*frog);
        ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::GAMEOVER; }, 180))
            << "the frog flew through a deadly area";
        Frames(200);  // the die clip plays out and the game-over screen comes up
    }
}

}  // namespace
