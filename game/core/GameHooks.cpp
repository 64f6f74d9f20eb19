/*
 * Carries the game controller's calls to the frog, camera, background, moon, starting platform and
 * stage progress of the scene. Awake first gives the stage progress and the moon their callbacks,
 * then hands GameManager a Routed object that forwards its hook calls. Routed and the callbacks
 * hold scene references and resolve them at each call, so a call whose target is gone does nothing
 * or returns an empty value. Because the callbacks are set before a manager is looked for, they
 * are in place even when none is found.
 */
#include "game/core/GameHooks.h"

#include <memory>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/services/Services.h"
#include "game/core/GameManager.h"
#include "game/core/Moon.h"
#include "game/core/StageProgress.h"
#include "game/core/ToggleObjects.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "game/services/ExternalFunctions.h"
#include "game/services/InterstitialAdInterval.h"

namespace {

// Looks each piece up at call time, so a piece destroyed later simply drops out.
class Routed final : public GameManager::Hooks {
public:
    // Copies the references instead of keeping the owner, so the hooks do not depend on the
    // GameHooks component staying alive. A reference changed on the component after Awake is not
    // seen here. Hooks without an override in this class, such as ShowUI, keep the do-nothing
    // default.
    explicit Routed(GameHooks& owner)
        : frog_(owner.frog),
          camera_(owner.cameraFollow),
          background_(owner.background),
          moon_(owner.moon),
          startingPoint_(owner.startingPoint),
          progress_(owner.stageProgress) {}

    void UpdateCurrStageProgress() override {
        if (StageProgress* p = progress_.Get()) p->UpdateCurrStageProgress();
    }
    void CameraInitialize() override {
        if (CameraFollow* c = camera_.Get()) c->Initialize();
    }
    void FrogInitialize() override {
        if (Frog* f = frog_.Get()) f->Initialize();
    }
    void StoreFrogVelocity() override {
        if (Frog* f = frog_.Get()) f->StoreCurrVelocity();
    }
    void RestoreFrogVelocity() override {
        if (Frog* f = frog_.Get()) f->RestoreVelocity();
    }
    void ClearFrogAim() override {
        if (Frog* f = frog_.Get()) f->ResetFiring();
    }
    void TogglePointer(bool toggle) override {
        if (Frog* f = frog_.Get()) f->TogglePointer(toggle);
    }
    void ToggleFrogAppearance(bool toggle) override {
        if (Frog* f = frog_.Get()) f->ToggleFrogAppearance(toggle);
    }
    void SetFrogActive(bool active) override {
        if (Frog* f = frog_.Get()) f->gameObject->SetActive(active);
    }
    void RestartFrogInDeathPoint() override {
        if (Frog* f = frog_.Get()) f->RestartFrogInDeathPoint();
    }
    void FrogDie() override {
        if (Frog* f = frog_.Get()) f->Die();
    }
    // An empty result is not the same as a position at the origin: GameManager::EnterGameOver then
    // leaves the death effect where it last stood.
    std::optional<glm::vec3> FrogPosition() override {
        if (Frog* f = frog_.Get()) return f->transform->Position();
        return std::nullopt;
    }
    void ResetParentOfMoon() override {
        if (Moon* m = moon_.Get()) m->ResetParentOfMoon();
    }
    void PlayMoonAnim(MoonAnimation state) override {
        if (Moon* m = moon_.Get()) m->PlayAnim(state);
    }
    // Null covers both a missing moon and a moon without an animator;
    // GameManager::IsMoonPlayingLobbyIdle reads it as "not playing".
    engine::Animator* MoonAnimator() override {
        Moon* m = moon_.Get();
        return m ? m->anim.Get() : nullptr;
    }
    void ActivateStartingPoint(bool toggle, StartingPointAnimation anim) override {
        if (ToggleObjects* t = startingPoint_.Get()) t->Activate(toggle, anim);
    }
    void InitializeBackground(bool fromStageClear) override {
        if (BackgroundScrollDown* b = background_.Get()) b->Initialize(fromStageClear);
    }
    void ToggleBackground(bool toggle, ScrollObject object) override {
        if (BackgroundScrollDown* b = background_.Get()) b->Toggle(toggle, object);
    }
    void StageClearProcess() override {
        if (StageProgress* p = progress_.Get()) p->StageClearProcess();
    }
    // GameManager::StartHookRoutine skips an empty value, so a scene without a stage progress
    // still gets through the first launch.
    std::optional<engine::Routine> ShowProgressBar() override {
        if (StageProgress* p = progress_.Get()) return p->ShowProgressBar();
        return std::nullopt;
    }
    // The services facade is the run's single instance, looked up at call time.
    void LoadRewardedAd() override { engine::Services::Ads().LoadRewarded(); }
    // The interval depends on the current stage, so without a registered manager nothing is set.
    // The leading :: picks the free function; the bare name would find this member, which takes no
    // argument.
    void SetInterstitialAdInterval() override {
        if (GameManager* manager = GameManager::Instance())
            ::SetInterstitialAdInterval(manager->CurrStage());
    }

private:
    engine::Ref<Frog> frog_;
    engine::Ref<CameraFollow> camera_;
    engine::Ref<BackgroundScrollDown> background_;
    engine::Ref<Moon> moon_;
    engine::Ref<ToggleObjects> startingPoint_;
    engine::Ref<StageProgress> progress_;
};

}  // namespace

void GameHooks::Awake() {
    // The frog's stage-clear flight: started after the ending slow motion, ended by the moon
    // on the frog that enters it.
    const engine::Ref<Frog> frogRef = frog;
    if (StageProgress* p = stageProgress.Get()) {
        p->frogStageClear = [frogRef] {
            if (Frog* f = frogRef.Get()) f->StageClear();
        };
        // The climb's scroll progress counts from where the camera starts an attempt.
        if (cameraFollow.Get()) {
            // The callback is set only when a camera exists now; otherwise the stage progress
            // keeps what it had. If the camera is destroyed later, the callback answers 0.
            const engine::Ref<CameraFollow> cameraRef = cameraFollow;
            p->cameraInitPosY = [cameraRef] {
                const CameraFollow* c = cameraRef.Get();
                return c ? c->InitPos_Y() : 0.0f;
            };
        }
    }
    if (Moon* m = moon.Get()) {
        // Anything that enters without a Frog component is ignored.
        m->stopClearProcess = [](engine::GameObject& entering) {
            if (Frog* f = entering.GetComponent<Frog>()) f->StopClearProcess();
        };
        // The continue after a clear asks for an interstitial and waits for its end.
        m->showInterstitial = [] {
            if (Velkra::ExternalFunctions* ads = Velkra::ExternalFunctions::Instance())
                ads->ShowInterstitial();
        };
        // With no ExternalFunctions instance no advertisement was shown, so the answer is true;
        // false would keep the continue waiting for an end that never comes.
        m->checkEndOfAd = [] {
            Velkra::ExternalFunctions* ads = Velkra::ExternalFunctions::Instance();
            return !ads || ads->CheckEndOfAd();
        };
    }

    // The object's own manager is tried first, which also finds one whose Awake has not registered
    // it as the instance yet.
    GameManager* manager = gameObject->GetComponent<GameManager>();
    if (!manager) manager = GameManager::Instance();
    if (!manager) {
        engine::LogError("GameHooks %s: no GameManager to wire; its calls stay unrouted",
                         gameObject->Path().c_str());
        return;
    }
    // The manager takes ownership and drops its previous hooks. Calls it made before this point
    // went to those, not to the scene's pieces.
    manager->SetHooks(std::make_unique<Routed>(*this));
}

// Every reference is optional here, which matches the null checks in Awake and Routed.
void GameHooks::Fields(engine::FieldVisitor& fields) {
    fields.Optional("frog", frog);
    fields.Optional("cameraFollow", cameraFollow);
    fields.Optional("background", background);
    fields.Optional("moon", moon);
    fields.Optional("startingPoint", startingPoint);
    fields.Optional("stageProgress", stageProgress);
}
