#pragma once
// Game tests on the real game scene (see GameScene.h): a fresh settings store, no save file,
// the state log's changes collected as "key value" lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/StateLog.h"
#include "engine/core/Random.h"
#include "engine/platform/Paths.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/PlayerDataStore.h"
#include "tests/game/support/GameScene.h"
#include "tests/game/support/SaveFiles.h"

namespace gametest {

class GameSceneFixture : public testing::Test {
protected:
    GameSceneFixture() {
        engine::Random::Seed(7);
        engine::StateLog::Clear();
        log_ = engine::StateLog::Subscribe([this](int, std::string_view key, auto value) {
            changes.push_back(std::string(key) + " " + std::string(value));
        });
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        RemoveSaveFiles();
    }
    ~GameSceneFixture() override {
        scene_.reset();
        engine::Input::Reset();
        engine::SettingsStore::SetMain(engine::SettingsStore::InMemory());
        RemoveSaveFiles();
    }

    void Load(int screenWidth = 1080, int screenHeight = 1920) {
        scene_ = std::make_unique<GameScene>();
        scene_->offscreen = offscreen;
        scene_->trialPattern = trialPattern;
        scene_->adsOutcome = adsOutcome;
        std::string error;
        ASSERT_TRUE(scene_->Load(error, screenWidth, screenHeight)) << error;
        gm = scene_->gm;
    }

    GameScene& Scene() { return *scene_; }
    void Frames(int n, const std::vector<engine::InputEvent>& first = {}) {
        scene_->Frames(n, first);
    }
    void Press(float x, float y) { scene_->Press(x, y); }
    void Drag(float x, float y) { scene_->Drag(x, y); }
    void Release() { scene_->Release(); }
    void Throw(float pixels) { scene_->Throw(pixels); }
    bool Tap(const std::string& path) { return scene_->Tap(path); }
    engine::GameObject* Find(const std::string& path) { return scene_->Runtime().Find(path); }
    template <typename Pred>
    bool RunUntil(Pred done, int limit) {
        return scene_->RunUntil(done, limit);
    }

    // Set before Load: every frame drawn into memory; a pattern trial ("POOL/NAME").
    bool offscreen = false;
    std::string trialPattern;
    // The advertisements' provider or scripted outcome (see --ads).
    std::string adsOutcome = "ready-complete";

    GameManager* gm = nullptr;
    std::vector<std::string> changes;  // "state READY", "stage 2", "coins 1", ...

private:
    std::unique_ptr<GameScene> scene_;
    engine::StateLog::Subscription log_;
};

}  // namespace gametest
