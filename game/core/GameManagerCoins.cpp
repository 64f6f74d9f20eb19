// The controller's purse and its save file: loading at creation, the save points, coins.

#include <cstdint>
#include <string>

#include "engine/app/StateLog.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Notice.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Text.h"
#include "game/core/AndroidManager.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataStore.h"

namespace {

// A null label is skipped, so coins still load and add up when no counter is assigned.
void ShowNumber(engine::Text* text, int value) {
    if (text) text->SetText(std::to_string(value));
}

}  // namespace

// Takes the stage, coins, skins and save permission from the free function of the same name, then
// refreshes the labels from the new members. canSave_ set here decides whether SavePlayerData may
// write later.
void GameManager::LoadPlayerData() {
    const std::string assets = engine::AssetsFolder();
    LoadedPlayerData loaded = ::LoadPlayerData(SavePath(engine::DataFolder()),
                                               [&assets] { return LoadFirstRunSkin(assets); });
    currStage = loaded.currStage;
    currCoin = loaded.currCoin;
    currSkinData = std::move(loaded.currSkinData);
    canSave_ = loaded.canSave;
    if (!canSave_) {
        engine::ShowNotice(
            "Your saved progress could not be read, so this game starts from stage 1 and will "
            "not be saved: your save file stays as it is. Close the game and start it again; if "
            "this happens again, check the disk.");
    }
    skinIdx = 0;
    ShowNumber(coinText.Get(), currCoin);
    ShowStageNumber(true);
    engine::StateLog::Emit("coins", currCoin);
}

bool GameManager::SavePlayerData() {
    const std::string path = SavePath(engine::DataFolder());
    // After a failed read the members hold fallback values, and writing them would replace the
    // player's real progress.
    if (!canSave_) {
        engine::LogError(
            "save file '%s' not written: it could not be read when the game started, "
            "so it is left as it was",
            path.c_str());
        return false;
    }
    return ::SavePlayerData(path, CreateSavingObject(currCoin, currStage, currSkinData));
}

void GameManager::OnApplicationPause(bool paused) {
    // Only the current instance saves, so a second controller can't write its own purse over the
    // file.
    if (paused && Instance() == this) SavePlayerData();
}

// A single coin isn't saved at once; it reaches the file with the next save, such as the one on
// pause.
void GameManager::GetCoin() {
    AddCoins(1, false);
}

void GameManager::GetCoin(int coinCount) {
    AddCoins(coinCount, true);
}

void GameManager::AddCoins(int coinCount, bool save) {
    // The sum is made in 64 bits because 2147483647 + 1 would overflow an int before ClampCoins
    // could limit it.
    currCoin = ClampCoins(std::int64_t{currCoin} + coinCount);
    ShowNumber(coinText.Get(), currCoin);
    engine::StateLog::Emit("coins", currCoin);
    // Must follow the update of currCoin, which SavePlayerData reads.
    if (save) SavePlayerData();
    SoundManager* sound = SoundManager::Instance();
    if (sound && sound->IsViberationOn()) AndroidManager::HapticFeedback();
    PlaySound(static_cast<SoundType>(engine::Random::Range(
        static_cast<int>(SoundType::COIN_0), static_cast<int>(SoundType::COIN_3) + 1)));
}
