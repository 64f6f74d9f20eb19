// The save file as the real game scene uses it: the state log never runs ahead of the file, a
// save that cannot be read is never written over, and progress at the int32 top stays there.

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/StateLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerDataStore.h"
#include "game/player/Frog.h"
#include "tests/game/support/GameSceneFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/LogCapture.h"

namespace {

class SaveSceneTest : public gametest::GameSceneFixture {
protected:
    std::string Path() const { return SavePath(engine::DataFolder()); }
    std::string Bytes() const {
        std::ifstream file(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::int32_t SavedStage() const {
        std::string error;
        const std::optional<PlayerData> data = ReadPlayerDataFile(Path(), error);
        return data ? data->currStage : 0;
    }
    void Save(std::int32_t stage, std::int32_t coins) {
        ASSERT_TRUE(SavePlayerData(Path(), PlayerData{stage, coins, {{0, "FrogSkin_0", false}}}));
    }

    // From the lobby, a throw, then the frog just under the goal line, rising.
    void ClearAStage() {
        gm->SetStateByIdx(static_cast<int>(PlayerState::READY));
        Frames(30);
        Throw(400.0f);
        Frog* frog = engine::FindObjectOfType<Frog>();
        ASSERT_NE(frog, nullptr);
        ASSERT_NE(gm->GoalLine(), nullptr);
        frog->transform->SetPosition({0.0f, gm->GoalLine()->Position().y - 1.0f, 0.0f});
        frog->gameObject->GetComponent<engine::RigidBody2D>()->SetVelocity({0.0f, 15.0f});
        ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::STAGECLEAR; }, 120));
    }
};

TEST_F(SaveSceneTest, TheStateLogTellsOfAStageOnlyOnceTheFileHoldsIt) {
    Load();
    std::vector<std::pair<std::string, std::int32_t>> told;  // stage told, stage in the file then
    {
        const auto listening =
            engine::StateLog::Subscribe([&](int, std::string_view key, auto value) {
                if (key == "stage") told.emplace_back(std::string(value), SavedStage());
            });
        ClearAStage();
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], (std::pair<std::string, std::int32_t>{"2", 2}))
        << "a kill right after the line would leave the log ahead of the disk";
}

TEST_F(SaveSceneTest, ASaveThatCannotBeReadIsNeverWrittenOverInThatRun) {
    Save(30, 500);
    const std::string before = Bytes();
    {
        // The disk fails every read of the save while the game starts.
        const testsupport::FileFaults sick(testsupport::FileFaults::Call::Read, EIO, -1,
                                           "playerData.save");
        testsupport::LogCapture log;
        Load();
        EXPECT_TRUE(log.Contains("cannot be read")) << log.Joined();
    }
    EXPECT_EQ(gm->CurrStage(), 1);
    testsupport::LogCapture log;
    ClearAStage();
    gm->GetCoin(GameManager::WATCH_AD_REWARD_COIN);
    gm->OnApplicationQuit();
    EXPECT_EQ(log.Count("not written: it could not be read when the game started"), 3)
        << log.Joined();
    EXPECT_EQ(Bytes(), before) << "stage 30 and its coins are still in the file";
}

TEST_F(SaveSceneTest, ProgressAtTheInt32TopStaysThere) {
    Save(INT_MAX, INT_MAX);
    Load();
    EXPECT_EQ(gm->CurrStage(), INT_MAX);
    gm->GetCoin();
    gm->GetCoin(GameManager::WATCH_AD_REWARD_COIN);
    EXPECT_EQ(gm->CurrCoin(), INT_MAX) << "coins saturate";
    ClearAStage();
    EXPECT_EQ(gm->CurrStage(), INT_MAX) << "the stage after the last is the last";
    std::string error;
    const std::optional<PlayerData> saved = ReadPlayerDataFile(Path(), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->currStage, INT_MAX);
    EXPECT_EQ(saved->currCoin, INT_MAX);

    // The counters that count up to the next ten.
    EXPECT_EQ(GameManager::CounterFor(INT_MAX).text, "2147483647/2147483650");
    EXPECT_EQ(GameManager::CounterFor(2147483640).text, "2147483640/2147483650");
    gm->FillGameOverUI();
    ASSERT_NE(gm->stageText_gameover.Get(), nullptr);
    EXPECT_EQ(gm->stageText_gameover.Get()->GetText(), "2147483647/2147483650");
}

}  // namespace
