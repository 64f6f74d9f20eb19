#pragma once
// The real game scene, headless: a runtime with every engine module (no window, silent sound),
// the game's components, and game.json from the assets folder loaded as build index 1, the way
// the splash loads it. Frames run at a fixed 60 Hz; touches go in as the platform's pointer
// events, in pixels of the screen given at load. Shared by the game tests and the benchmarks.

#include <memory>
#include <string>
#include <vector>

#include "engine/app/EngineModules.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/services/Services.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"

namespace gametest {

class GameScene {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    ~GameScene() {
        if (runtime_) engine::UninstallServices(*runtime_);
        modules_.reset();
        runtime_.reset();
    }

    // Loads the game scene and runs until it is built and its controller has started. False
    // with the reason in `error` when it does not load.
    bool Load(std::string& error, int screenWidth = 1080, int screenHeight = 1920) {
        engine::Input::Reset();
        engine::Input::SetScreenSize(screenWidth, screenHeight);
        runtime_ = std::make_unique<engine::Runtime>();
        engine::EngineModules::Setup setup;
        setup.screenSize = {screenWidth, screenHeight};
        setup.assetsFolder = engine::AssetsFolder();
        modules_ = engine::EngineModules::Create(*runtime_, setup);
        if (!modules_) {
            error = "the engine modules could not be made";
            return false;
        }
        RegisterGameComponents(engine::ComponentRegistry::Global());
        engine::InstallServices(*runtime_, {adsOutcome, engine::AssetsFolder()});
        const std::string scenes = engine::AssetsFolder() + "/scenes/";
        runtime_->SetBuildList({scenes + "splash.json", scenes + "game.json"});
        runtime_->SetSceneLoader(
            [](int, const std::string& path) { return engine::MakeSceneLoadJob(path); });
        std::shared_ptr<engine::AsyncOperation> load = runtime_->LoadSceneAsync(1);
        for (int i = 0; i < 600 && !load->isDone; ++i)
            Frames(1);
        if (!load->isDone || load->failed) {
            error = "the game scene " + scenes + "game.json did not load";
            return false;
        }
        Frames(2);
        gm = GameManager::Instance();
        if (!gm) error = "the game scene has no GameManager";
        return gm != nullptr;
    }

    void Frames(int n, const std::vector<engine::InputEvent>& first = {}) {
        static const std::vector<engine::InputEvent> none;
        for (int i = 0; i < n; ++i) {
            engine::Input::BeginFrame(i == 0 ? first : none);
            runtime_->Frame(FRAME);
        }
    }
    void Press(float x, float y) { Frames(1, {engine::InputEvent::PointerDown(x, y)}); }
    void Drag(float x, float y) { Frames(1, {engine::InputEvent::PointerMove(x, y)}); }
    void Release() { Frames(1, {engine::InputEvent::PointerUp()}); }
    // A throw from the middle of the screen: pulled down by `pixels` over four frames, let go.
    void Throw(float pixels) {
        Press(540, 1200);
        for (int i = 1; i <= 4; ++i)
            Drag(540, 1200 + pixels * static_cast<float>(i) / 4);
        Release();
    }
    // Runs until `done` holds, at most `limit` frames; false when it never did.
    template <typename Pred>
    bool RunUntil(Pred done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    engine::Runtime& Runtime() { return *runtime_; }
    engine::EngineModules& Modules() { return *modules_; }

    GameManager* gm = nullptr;
    // The scripted advertisements' outcome (see --ads); set before Load.
    std::string adsOutcome = "ready-complete";

private:
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::EngineModules> modules_;
};

}  // namespace gametest
