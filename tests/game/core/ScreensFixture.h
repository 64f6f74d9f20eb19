/*
 * Builds a small scene in the constructor, runs it for two frames and then lets a test push frames
 * and input through it while reading the parts back through public pointers. Process-wide state
 * (time, input, screen size, the advertising provider, the network override) is set before any
 * object exists, and the destructor detaches the modules and resets most of that state so that the
 * next test starts afresh. The objects belong to the runtime, so the pointers held here are only
 * views into it. The manager is wired last, because its fields point to nearly everything built
 * before it.
 */
#pragma once
// A game scene built in code for the screens, the game over and the fader: every screen root,
// the game camera's blur with its transition, the screen messages, the game-over widgets, a
// frog, the fader on an overlay canvas and the services facade with a scripted advertising
// provider, all driven through the real frame loop at 50 frames a second.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ScreenBlur.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiOverlay.h"
#include "game/core/BlurTransition.h"
#include "game/core/Fader.h"
#include "game/core/GameManager.h"
#include "game/core/Moon.h"
#include "game/core/PlatformEvents.h"
#include "game/player/Frog.h"
#include "game/services/ExternalFunctions.h"
#include "tests/engine/core/Probe.h"
#include "tests/game/support/FrogRig.h"

namespace screenstest {

// One simulated step in seconds: 50 steps make a second, so a wait of 500 frames covers 10 s.
inline constexpr float FRAME = 0.02f;

struct SceneOptions {
    bool services = true;  // an ExternalFunctions in the scene
    engine::ScriptedAdOutcome ads = engine::ScriptedAdOutcome::ReadyComplete;
};

class ScreensScene {
public:
    explicit ScreensScene(SceneOptions options = {}) {
        // Time and input are static, so whatever an earlier test left in them would leak into this
        // scene without these resets.
        engine::Time::Reset();
        engine::Input::Reset();
        // Input and canvas get the same portrait size, so that a pointer position and a laid-out
        // rectangle are measured on the same screen.
        engine::Input::SetScreenSize(1080, 1920);
        engine::Canvas::SetScreenSize(1080, 1920);
        auto provider = std::make_unique<engine::ScriptedAdProvider>(options.ads);
        // The raw pointer has to be taken before the move below, which leaves the unique_ptr
        // empty.
        ads = provider.get();
        engine::Services::SetAds(std::move(provider));
        engine::Services::SetNetworkOverride(true);
        fixture.runtime.AddModule(physics);
        fixture.runtime.AddModule(servicesModule);
        fixture.runtime.AddModule(render);
        fixture.runtime.AddModule(animation);

        engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject->tag = "MainCamera";
        // The orthographic size is half the view's height: with the camera at y 9.4 the view runs
        // from -0.2 to 19.0.
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
        cameraObject->transform->SetPosition({0.0f, 9.4f, -10.0f});
        blur = cameraObject->AddComponent<engine::ScreenBlur>();
        transition = cameraObject->AddComponent<BlurTransition>();
        uiBlur = engine::GameObject::Create("UICamera")->AddComponent<engine::ScreenBlur>();
        // Starts off, so that finding it enabled later means something switched it on.
        uiBlur->SetEnabled(false);

        BuildFrog();

        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // Roots are pushed in index order, so a root's position in the vector is its UIState
        // value; the lookup of GAMEOVER below relies on that. Only root 0 starts active.
        for (int i = 0; i < UI_STATE_COUNT; ++i) {
            roots.push_back(Ui("Screen" + std::to_string(i), canvas));
            roots.back()->SetActive(i == 0);
        }
        pauseButton = ButtonIn(roots[1], "PauseButton");
        overlay = Ui("ScreenOverlay", canvas);
        overlay->SetActive(false);
        // Each message is inactive inside an inactive overlay, so both must be switched on before
        // one shows in the hierarchy.
        for (int i = 0; i < 2; ++i) {
            messages.push_back(Ui("Message" + std::to_string(i), overlay));
            messages.back()->SetActive(false);
        }

        engine::GameObject* gameOver = roots[static_cast<int>(UIState::GAMEOVER)];
        offer = Ui("ReviveOffer", gameOver);
        continuePart = Ui("Continue", gameOver);
        reviveButton = ButtonIn(offer, "ReviveButton");
        continueButton = ButtonIn(continuePart, "ContinueButton");
        offerImage = Ui("Card", offer)->AddComponent<engine::Image>();
        offerText = Ui("ReviveText", offer)->AddComponent<engine::Text>();
        continueText = Ui("ContinueText", continuePart)->AddComponent<engine::Text>();
        gameOverBar = Ui("Bar", gameOver)->AddComponent<engine::Image>();
        progressText = Ui("ProgressText", gameOver)->AddComponent<engine::Text>();
        stageText = Ui("StageText", gameOver)->AddComponent<engine::Text>();

        engine::GameObject* overlayCanvas = engine::GameObject::Create("OverlayCanvas");
        overlayCanvas->AddComponent<engine::Canvas>()->SetSortingOrder(10);
        engine::GameObject* faderObject = Ui("Fader", overlayCanvas);
        fadeImage = faderObject->AddComponent<engine::Image>();
        // Black with zero alpha: the fader starts fully clear, and only its alpha has to change to
        // darken the screen.
        fadeImage->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        Stretch(faderObject);
        fader = faderObject->AddComponent<Fader>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject::Create("Platform")->AddComponent<PlatformEvents>();

        // Without this option the services pointer stays null, so a test that turns it off must
        // not dereference it.
        if (options.services) {
            engine::GameObject* servicesObject = engine::GameObject::Create("Services");
            services = servicesObject->AddComponent<Velkra::ExternalFunctions>();
        }

        engine::GameObject* managerObject = engine::GameObject::Create("GameManager");
        // The manager's object is inactive while its fields are filled and is switched on only
        // after the last one, so activation finds every reference set. New fields belong between
        // these two calls.
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<GameManager>();
        manager->goalLine = engine::GameObject::Create("Goal")->transform;
        manager->blur = blur;
        manager->UIcamBlur = uiBlur;
        manager->pauseButton = pauseButton;
        // The order is kept, so the manager's list has the same UIState indices as the roots here.
        for (engine::GameObject* root : roots)
            manager->toggleUI.push_back(root);
        manager->UICanvas_screenOverlay = overlay;
        for (engine::GameObject* message : messages)
            manager->UICanvas_screenOverlayMessages.push_back(message);
        manager->gameoverUI = {offer, continuePart};
        manager->reviveButton = reviveButton;
        manager->continueButton = continueButton;
        manager->gameoverImg = {offerImage};
        manager->gameoverTexts = {offerText, continueText};
        // The order matters to index-based access: entry 0 sits on root 1, entry 1 on the
        // game-over root.
        manager->progressBar = {Ui("InGameBar", roots[1])->AddComponent<engine::Image>(),
                                gameOverBar};
        manager->progressText = progressText;
        manager->stageText_gameover = stageText;
        manager->fader = fader;
        // One slot for each height, 70 units apart from 35 to 385.
        for (float y : SLOT_YS) {
            engine::GameObject* slot = engine::GameObject::Create("Slot");
            slot->transform->SetPosition({0.0f, y, 0.0f});
            manager->patternLayout.push_back(slot->transform);
        }
        manager->frog = frog;
        managerObject->SetActive(true);
        // Tests begin after two frames, 0.04 s into the scene, with the first updates already
        // behind them.
        Frames(2);
    }

    // The runtime was given references to modules that are members of this class. They are
    // destroyed before the fixture, so they are detached here first, in the reverse of the order
    // they were added.
    ~ScreensScene() {
        fixture.runtime.RemoveModule(animation);
        fixture.runtime.RemoveModule(render);
        fixture.runtime.RemoveModule(servicesModule);
        fixture.runtime.RemoveModule(physics);
        // Replaces the scripted provider, after which the ads pointer must no longer be used.
        engine::Services::SetAds(nullptr);
        engine::Services::SetNetworkOverride(std::nullopt);
        engine::Time::Reset();
        engine::Input::Reset();
    }

    // Slots of a stage of five patterns: the sixth (index 5) is the goal's.
    static constexpr float SLOT_YS[] = {35.0f, 105.0f, 175.0f, 245.0f, 315.0f, 385.0f};
    static constexpr int BUILT_PATTERNS = 5;

    // Frames without input; Frame(events) runs one with this frame's platform events.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame({});
    }
    void Frame(const std::vector<engine::InputEvent>& events) {
        // Input comes first, so that code run by the frame sees this frame's events; an empty list
        // means nothing new happened.
        engine::Input::BeginFrame(events);
        fixture.runtime.Frame(FRAME);
    }
    // Runs frames until `done` holds or `limit` frames have passed; the frames run.
    template <class Predicate>
    int FramesUntil(Predicate done, int limit = 500) {
        int frames = 0;
        // The condition is tested before the first frame, so one that already holds gives 0. A
        // result equal to the limit may mean success on the last frame or no success at all, so
        // check the condition again afterwards.
        while (!done() && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }

    // Pretends the stage is built: five patterns in slots 0 to 4.
    void FakeBuiltPatterns() {
        // Emptying the list first keeps it at five entries however often this is called.
        manager->patterns_Instant.clear();
        for (int i = 0; i < BUILT_PATTERNS; ++i)
            manager->patterns_Instant.push_back(engine::GameObject::Create("Pattern"));
    }

    // The active roots, as indices.
    std::vector<int> ActiveRoots() const {
        std::vector<int> active;
        // Looks at each root's own switch, whatever its parents do. Two indices in the result mean
        // two screens are on at once.
        for (int i = 0; i < static_cast<int>(roots.size()); ++i)
            if (roots[i]->ActiveSelf()) active.push_back(i);
        return active;
    }

    // Declared first and therefore destroyed last, after the modules below that were attached to
    // its runtime.
    enginetest::RuntimeFixture fixture;
    engine::Physics2D physics;
    engine::ServicesModule servicesModule;
    engine::NullBackend backend;
    // Members are built in declaration order: the backend must stand above the renderer that
    // refers to it, and the renderer above the overlay.
    engine::RenderModule render{backend};
    engine::UiOverlay ui{render};
    engine::AnimationModule animation;
    engine::ScriptedAdProvider* ads = nullptr;
    GameManager* manager = nullptr;
    engine::ScreenBlur* blur = nullptr;
    BlurTransition* transition = nullptr;
    engine::ScreenBlur* uiBlur = nullptr;
    std::vector<engine::GameObject*> roots;
    engine::GameObject* overlay = nullptr;
    std::vector<engine::GameObject*> messages;
    engine::Button* pauseButton = nullptr;
    engine::GameObject* offer = nullptr;
    engine::GameObject* continuePart = nullptr;
    engine::Button* reviveButton = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Image* offerImage = nullptr;
    engine::Text* offerText = nullptr;
    engine::Text* continueText = nullptr;
    engine::Image* gameOverBar = nullptr;
    engine::Text* progressText = nullptr;
    engine::Text* stageText = nullptr;
    engine::Image* fadeImage = nullptr;
    Fader* fader = nullptr;
    Frog* frog = nullptr;
    Velkra::ExternalFunctions* services = nullptr;

private:
    // The parent is dereferenced, so it must not be null.
    static engine::GameObject* Ui(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* object = engine::GameObject::Create(name, parent->transform);
        object->AddComponent<engine::RectTransform>();
        return object;
    }
    // Anchors at opposite corners with no extra size make the rectangle equal to its parent's. The
    // object must already have a RectTransform, as those made by Ui do.
    static void Stretch(engine::GameObject* object) {
        auto* rect = object->GetComponent<engine::RectTransform>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    }
    static engine::Button* ButtonIn(engine::GameObject* parent, const std::string& name) {
        engine::GameObject* object = Ui(name, parent);
        object->AddComponent<engine::Image>();
        return object->AddComponent<engine::Button>();
    }

    void BuildFrog() {
        const gametest::FrogRig rig = gametest::MakeFrogRig();
        // Set before activation, so the frog does not fall while a test lets hundreds of frames
        // pass.
        rig.body->SetGravityScale(0.0f);
        frog = rig.frog;
        rig.object->SetActive(true);
    }
};

}  // namespace screenstest
