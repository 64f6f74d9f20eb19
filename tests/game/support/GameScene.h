#pragma once
// The real game scene, headless: a runtime with every engine module (no window, silent sound),
// the game's components, and game.json from the assets folder loaded as build index 1, the way
// the splash loads it. Frames run at a fixed 60 Hz; touches go in as the platform's pointer
// events, in pixels of the screen given at load. Shared by the game tests and the benchmarks.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/app/EngineModules.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataStore.h"
#include "game/stage/PatternTrial.h"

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
        engine::Canvas::SetScreenSize(screenWidth, screenHeight);
        runtime_ = std::make_unique<engine::Runtime>();
        engine::EngineModules::Setup setup;
        setup.screenSize = {screenWidth, screenHeight};
        setup.offscreen = offscreen;
        setup.assetsFolder = engine::AssetsFolder();
        modules_ = engine::EngineModules::Create(*runtime_, setup);
        if (!modules_) {
            error = "the engine modules could not be made";
            return false;
        }
        RegisterGameComponents(engine::ComponentRegistry::Global());
        engine::ServiceRequest services;
        services.ads = adsOutcome;
        services.assetsFolder = engine::AssetsFolder();
        services.analytics = services.push = services.notifications = services.webView = messaging;
        services.pushMessageFile = pushMessageFile;
        services.alertBoxes = false;
        services.rating = rating;
        services.store = storeOutcome;
        services.dataFolder = engine::DataFolder();
        services.grantFile = SavePath(engine::DataFolder());
        engine::InstallServices(*runtime_, services);
        if (!trialPattern.empty()) PatternTrial::Install(trialPattern, false);
        screenHeight_ = screenHeight;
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
    // Presses the centre of the interface element at an object path and lets go the next
    // frame, as a script's "tap" does; false when no element has that path.
    bool Tap(const std::string& path) {
        engine::GameObject* object = runtime_->Find(path);
        const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) return false;
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        Press(centre.x, static_cast<float>(screenHeight_) - centre.y);
        Release();
        return true;
    }
    // The latest frame as a picture, RGBA rows from the top: the frame drawn into memory with
    // `offscreen`, or else drawn again now (cheaper when only some frames are looked at).
    std::vector<std::uint8_t> Pixels() {
        if (const engine::OffscreenBackend* image = modules_->Offscreen())
            return image->ReadPixels();
        const engine::DrawList& frame = modules_->Render().LastFrame();
        if (frame.OutputSize().x <= 0 || frame.OutputSize().y <= 0) return {};
        if (!redraw_ || redrawSize_ != frame.OutputSize()) {
            redraw_ = engine::OffscreenBackend::Create(frame.OutputSize());
            redrawSize_ = frame.OutputSize();
        }
        if (!redraw_) return {};
        redraw_->Execute(frame);
        redraw_->Present();
        return redraw_->ReadPixels();
    }
    bool SavePicture(const std::string& path) { return modules_->SaveScreenshot(path); }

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
    // Analytics, push messages, notifications and the web view: "scripted", or "" for the
    // desktop ones; a push message the game is opened with.
    std::string messaging = "scripted";
    std::string pushMessageFile;
    // The rating service (see RatingService.cpp): the scripted one postpones every dialog
    // without a screen; "house" shows the dialog. Set before Load.
    std::string rating = "scripted";
    // The store by name (see --store; "house" for the checkout sheet); set before Load.
    std::string storeOutcome = "succeed";
    // Every frame drawn into memory, for pictures; set before Load.
    bool offscreen = false;
    // A pattern trial ("POOL/NAME", as --pattern); set before Load.
    std::string trialPattern;

private:
    int screenHeight_ = 1920;
    std::unique_ptr<engine::OffscreenBackend> redraw_;
    glm::ivec2 redrawSize_{0};
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::EngineModules> modules_;
};

}  // namespace gametest
