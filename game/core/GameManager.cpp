/*
 * Runs an attempt from lobby to game over or stage clear. Awake loads the saved progress and
 * derives the colours and screen size from it and the camera; Start sets normal time and shows the
 * menu. After that SetState records each accepted state and hands over to an Enter function or
 * handles the change in place. EnterReady and EnterDefault both go through InitializeSettings,
 * which clears the flags of the attempt and stops the manager's routines, so routines for a new
 * attempt must be started after it. Pausing remembers the interrupted state in prevState, and
 * Resume goes back to it a frame after the request.
 */
#include "game/core/GameManager.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/StateLog.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ScreenBlur.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Moon.h"
#include "game/core/SoundManager.h"
#include "game/core/ToggleObjects.h"
#include "game/data/PlayerData.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "game/services/InterstitialAdInterval.h"

GameManager::GameManager() = default;

GameManager::~GameManager() = default;

// Remembers field names for the life of the manager and never clears them, so a piece that goes
// missing a second time is not logged again.
void GameManager::ReportMissingPiece(const char* field) {
    for (const std::string& reported : reportedMissing_)
        if (reported == field) return;
    reportedMissing_.emplace_back(field);
    engine::LogError("GameManager %s: field %s names nothing; the flow goes on without it",
                     gameObject->Path().c_str(), field);
}

// The fields used in this file are not all listed here: bgScroll, for one, belongs to the stage
// block. The calls at the end hand the visitor to each subsystem's own list.
void GameManager::Fields(engine::FieldVisitor& f) {
    f.Field("frog", frog);
    f.Field("cam", cam);
    f.Field("moon", moon);
    f.Field("toggle", toggle);
    f.Field("blur", blur);
    f.Field("UIcamBlur", UIcamBlur);
    f.Field("dieParticle", dieParticle);
    f.Field("bubble", bubble);
    f.Field("playObj", playObj);
    f.Field("goalLine", goalLine);
    f.Field("UIAnim", UIAnim);
    f.Field("soundEffects", soundEffects);
    f.Field("pauseButton", pauseButton);
    f.Field("progressBar", progressBar);
    f.Field("progressText", progressText);
    f.Field("stageText", stageText);
    f.Field("coinText", coinText);
    ScreensFields(f);
    ShopFields(f);
    ProgressFields(f);
    FishFields(f);
    StageFields(f);
    LanguageFields(f);
    StoreFields(f);
}

// ---- Creation ---------------------------------------------------------------------------------

void GameManager::Awake() {
    // A later copy leaves before loading anything, so its fields keep their defaults: stage 1 and
    // no coins.
    if (!engine::KeepSingleInstance(*this, instance_)) return;

    // Must come first: the skin count, the check that the chosen skin is owned, the colour set and
    // the menu counter all rest on the loaded progress.
    LoadPlayerData();
    UpdateSkinCount();
    AddPatternsFromRespacks();
    InitializeLanguage();
    UpdateSelectedSkinIdx();
    engine::StateLog::Emit("stage", currStage);

    bgIdx = BackgroundSetIndex(currStage);
    SetStageColor(bgIdx);

    // orthographicSize is half the visible height. With a size of 10 the half width becomes 10 x
    // 0.5625 = 5.625; without a camera both halves stay 0.
    if (engine::Camera* camera = engine::Camera::Main()) {
        screenHeightHalf = camera->orthographicSize;
    } else {
        engine::LogError("GameManager %s: no active game camera to measure the screen with",
                         gameObject->Path().c_str());
    }
    screenWidthHalf = screenHeightHalf * SCREEN_ASPECT;

    UpdateCurrStageProgress();
}

void GameManager::Start() {
    // A copy on its way out must not touch time or the menu.
    if (gameObject->IsDestroyPending()) return;
    SetTimeScale(ORIGIN_SCALE_FACTOR);
    if (engine::Animator* animator = UIAnim.Get()) {
        animator->SetTrigger(HASH_MAIN_ON);
    } else {
        engine::LogError("GameManager %s: UIAnim is not an animator; the main menu stays still",
                         gameObject->Path().c_str());
    }
    // A rewarded advertisement ready for the first revival offer.
    engine::Services::Ads().LoadRewarded();
    // The starting values were set as field defaults, not through RecordState, so they are logged
    // here once.
    engine::StateLog::Emit("state", PlayerStateName(_playerState));
    engine::StateLog::Emit("ui", UIStateName(currUIState));
}

void GameManager::OnApplicationQuit() {
    // A copy never loaded the progress; saving from it would write its defaults over the player's
    // stage and coins.
    if (Instance() == this) SavePlayerData();
}

int GameManager::BackgroundSetIndex(int stage) {
    // Stage numbers count from 1; anything below is treated as the first stage.
    const int from = stage > 1 ? stage - 1 : 0;
    // Integer division groups stages by five and the remainder wraps after twelve groups: stages 1
    // to 5 give 0, stage 6 gives 1, stage 60 gives 59 / 5 = 11, and stage 61 gives 12 % 12 = 0
    // again.
    return (from / BG_CHANGE_INTERVAL) % BG_CHANGE_PERIOD;
}

// ---- Time --------------------------------------------------------------------------------------

void GameManager::SetTimeScale(float scale) {
    // The finite test also catches NaN, which would pass a plain comparison with 0.
    if (!std::isfinite(scale) || scale < 0.0f) {
        engine::LogError("GameManager: time scale %g is not a scale; kept %g", scale,
                         engine::Time::timeScale);
        return;
    }
    engine::Time::timeScale = scale;
    // Scaling the step along with time keeps the physics rate per real second: at 0.05 the step is
    // 0.001 game seconds, still 50 steps a real second.
    if (scale > 0.0f) engine::Time::fixedDeltaTime = scale * FIXED_TIME_OFFSET;
}

// Goes by the flag, not by the current scale. After a revival time is already slow with the flag
// false, so the press sets the flag and the release returns time to 1.
void GameManager::ToggleSlowMotion() {
    if (isSlowMotion) {
        isSlowMotion = false;
        SetTimeScale(ORIGIN_SCALE_FACTOR);
    } else {
        isSlowMotion = true;
        SetTimeScale(SLOW_MOTION_FACTOR);
    }
}

// ---- The play-state machine -------------------------------------------------------------------

void GameManager::RecordState(PlayerState state) {
    _playerState = state;
    engine::StateLog::Emit("state", PlayerStateName(state));
}

void GameManager::SetStateByIdx(int i) {
    // Relies on DEFAULT and STAGECLEAR being the lowest and highest values a button may ask for;
    // the cast below happens only within that range.
    if (i < static_cast<int>(PlayerState::DEFAULT) ||
        i > static_cast<int>(PlayerState::STAGECLEAR)) {
        engine::LogInfo("GameManager: SetStateByIdx(%d) is no play state; ignored", i);
        return;
    }
    SetState(static_cast<PlayerState>(i));
}

void GameManager::SetState(PlayerState state) {
    switch (state) {
        case PlayerState::PAUSING:
            // A second pause would remember the pause itself and never come back.
            if (_playerState == PlayerState::PAUSING) return;
            isPaused = true;
            // Must be read before RecordState overwrites _playerState with the pause.
            prevState = _playerState;
            RecordState(PlayerState::PAUSING);
            ShowUI(UIState::PAUSE);
            if (Frog* f = Piece(frog, "frog")) f->StoreCurrVelocity();
            // A pause can interrupt aiming. With the flag left on, the first press after resuming
            // would end slow motion instead of starting it.
            isSlowMotion = false;
            SetTimeScale(ZERO_SCALE_FACTOR);
            return;

        case PlayerState::PLAYING:
            // Play cannot start straight from the lobby: the state stays DEFAULT and only the menu
            // is shown. READY has to come first.
            if (_playerState == PlayerState::DEFAULT) {
                ShowUI(UIState::MAINMENU);
                return;
            }
            RecordState(PlayerState::PLAYING);
            ShowUI(UIState::INGAME);
            if (isLaunched && !isRestartFromDeathPoint) {
                // Back from a pause: the frog flies on with the velocity it had.
                isPaused = false;
                // The velocity returns a frame later because, on the way back from Resume, time is
                // still at scale 0 here; Resume sets it to 1 once SetState returns.
                StartRoutine(Restore());
                if (Frog* f = Piece(frog, "frog")) f->ResetFiring();
                return;
            }
            if (isRestartFromDeathPoint) {
                // Without this the next death would be ignored, as EnterGameOver returns at once
                // while the flag is set.
                isGameOver = false;
                ResetDieParticle();
                if (Frog* f = Piece(frog, "frog")) {
                    f->gameObject->SetActive(true);
                    f->TogglePointer(true);
                    f->RestartFrogInDeathPoint();
                }
                // Slow until the next press and release, without counting as aiming.
                SetTimeScale(SLOW_MOTION_FACTOR);
                isRestartFromDeathPoint = false;
                GameOverUIInitialize();
            }
            return;

        case PlayerState::READY:
            RecordState(state);
            EnterReady();
            return;
        case PlayerState::GAMEOVER:
            RecordState(state);
            EnterGameOver();
            return;
        case PlayerState::STAGECLEAR:
            RecordState(state);
            EnterStageClear();
            return;
        case PlayerState::DEFAULT:
            RecordState(state);
            EnterDefault();
            return;
        case PlayerState::NONE:
            RecordState(state);
            return;
    }
    engine::LogError("GameManager: SetState(%d) is no play state; ignored",
                     static_cast<int>(state));
}

void GameManager::EnterReady() {
    SetInGameObjs(true);
    bgIdx = BackgroundSetIndex(currStage);
    if (!IsLevelEditMode()) {
        Moon* m = Piece(moon, "moon");
        ToggleObjects* platform = Piece(toggle, "toggle");
        BackgroundScrollDown* background = Piece(bgScroll, "bgScroll");
        if (m) m->ResetParentOfMoon();
        scrollProgress = 0.0f;
        // After a clear the platform comes down from above and the moon is given no clip here; on
        // any other entry the platform scales down and the moon goes to its idle egg.
        if (isStageClear) {
            if (platform)
                platform->Activate(true, StartingPointAnimation::TRANSITION_FROM_UP_TO_DOWN);
            if (background) background->Initialize(true);
        } else {
            if (platform) platform->Activate(true, StartingPointAnimation::SCALE_DOWN);
            if (m) m->PlayAnim(MoonAnimation::EGG_IDLE);
            if (background) background->Initialize(false);
        }
    }
    // Switched on before InitializeSettings calls the frog's Initialize.
    if (Frog* f = Piece(frog, "frog")) {
        f->gameObject->SetActive(true);
        f->ToggleFrogAppearance(true);
    }
    InitializeSettings();  // clears isStageClear, read above
    ShowUI(UIState::INGAME);
    SetPatterns();
    // Read after SetPatterns has built the stage, and after InitializeSettings, which sets
    // scrollDestPos_Y to 0. A goal at y 100 gives a destination of 120.
    if (engine::Transform* goal = goalLine.Get()) {
        scrollDestPos_Y = goal->Position().y + SCROLL_DEST_POS_OFFSET_Y;
    } else {
        engine::LogError("GameManager %s: goalLine is not a transform; the camera has no goal",
                         gameObject->Path().c_str());
    }
    // Started last, since the StopAllRoutines inside InitializeSettings would end it.
    StartRoutine(GenerateFish());
}

void GameManager::EnterGameOver() {
    // A second hit in the same attempt changes nothing further, though SetState has already logged
    // the state again.
    if (isGameOver) return;
    isReady = false;
    isGameOver = true;
    isSlowMotion = false;
    if (engine::Button* button = pauseButton.Get()) button->SetInteractable(false);
    SetTimeScale(ORIGIN_SCALE_FACTOR);
    // Moved to the frog before it is switched on, so the effect appears where the frog died;
    // without a frog it appears where it already stands.
    if (engine::GameObject* effect = dieParticle.Get()) {
        if (const Frog* f = Piece(frog, "frog"))
            effect->transform->SetPosition(f->transform->Position());
        effect->SetActive(true);
    }
    FillGameOverUI();
    // Ends the progress and fish routines. It stands before ShowUI so that any routine started
    // from there on is left running.
    StopAllRoutines();
    ShowUI(UIState::GAMEOVER);
    PlaySound(SoundType::GAME_OVER);
    if (Frog* f = Piece(frog, "frog")) f->Die();
}

void GameManager::EnterStageClear() {
    // The sum is made in 64 bits, so adding 1 to the largest int cannot overflow before the clamp.
    // From here on currStage is the next stage, while the cleared one is still on view.
    currStage = ClampStage(std::int64_t{currStage} + 1);
    // Saved at once, so quitting during the ending resumes at the next stage; the state log
    // tells of the stage once the file holds it.
    SavePlayerData();
    engine::StateLog::Emit("stage", currStage);
    if (Frog* f = Piece(frog, "frog")) f->TogglePointer(false);
    StageClearProcess();
    ShowUI(UIState::STAGECLEAR);
    // The + 1 brings GAME_CLEAR_1 into the draw, since the upper bound is left out. The two clear
    // sounds must stay neighbours in SoundType.
    const int clear = engine::Random::Range(static_cast<int>(SoundType::GAME_CLEAR_0),
                                            static_cast<int>(SoundType::GAME_CLEAR_1) + 1);
    PlaySound(static_cast<SoundType>(clear));
    if (ToggleObjects* platform = Piece(toggle, "toggle"))
        platform->Activate(true, StartingPointAnimation::SCALE_UP);
}

void GameManager::EnterDefault() {
    InitializeSettings();
    SetInGameObjs(false);
    ShowUI(UIState::MAINMENU);
    // The climb left the layers sunk (or, with the view away, rising in): the lobby shows them
    // at rest, as it did at start, before scrolling goes off.
    if (BackgroundScrollDown* background = Piece(bgScroll, "bgScroll")) {
        if (!IsLevelEditMode()) background->Initialize(false);
        background->Toggle(false, ScrollObject::NONE);
    }
    if (Moon* m = Piece(moon, "moon")) m->ResetParentOfMoon();
    PlayMoonAnimation(MoonAnimation::MOON_LOBBY_IDLE);
}

// Leaves _playerState, isReady and scrollProgress alone; callers see to those. It ends every
// routine of the manager, so call it before starting new ones.
void GameManager::InitializeSettings() {
    isGameOver = false;
    isStageClear = false;
    isSlowMotion = false;
    isPaused = false;
    isLaunched = false;
    isRestartFromDeathPoint = false;
    fishCount = 0;
    SetTimeScale(ORIGIN_SCALE_FACTOR);
    initPosHorizontalOffset = glm::vec3(-2.5f, 0.0f, 0.0f);

    stageProgress = 0.0f;
    for (const engine::Ref<engine::Image>& bar : progressBar) {
        if (engine::Image* image = bar.Get()) image->SetFillAmount(0.0f);
    }
    if (engine::Text* text = progressText.Get()) text->SetText("");
    UpdateCurrStageProgress();

    ShowStageNumber(false);

    // With nothing to return to, DelayedResume ignores a tap and a waiting Resume gives up.
    prevState = PlayerState::NONE;
    scrollDestPos_Y = 0.0f;

    if (CameraFollow* c = Piece(cam, "cam")) c->Initialize();
    if (Frog* f = Piece(frog, "frog")) f->Initialize();
    ResetFishes();
    ResetPatterns();
    SetBubble(true);
    ResetDieParticle();
    GameOverUIInitialize();
    ::SetInterstitialAdInterval(currStage);

    StopAllRoutines();
    // A Resume stopped during its wait never reaches its own reset of this flag; left true, it
    // would make DelayedResume refuse every later tap.
    resumePending_ = false;
}

void GameManager::FrogFirstFire() {
    SetState(PlayerState::PLAYING);  // isLaunched is still false: only state and screen
    StartRoutine(ShowProgressBar());
    // Set only after SetState: otherwise PLAYING would take the branch for returning from a pause
    // and put a stored velocity over the fresh launch.
    isLaunched = true;
}

bool GameManager::IsFrogControllable() const {
    if (isPaused || isStageClear || isGameOver || !isReady) return false;
    // No touch at all also passes; only a second finger takes control away.
    return engine::Input::TouchCount() < 2;
}

// ---- Pause and resume -------------------------------------------------------------------------

void GameManager::DelayedResume() {
    // Only a pause has a state to return to; a second tap while one resume waits is the same.
    if (_playerState != PlayerState::PAUSING || prevState == PlayerState::NONE || resumePending_)
        return;
    resumePending_ = true;
    StartRoutine(Resume());
}

engine::Routine GameManager::Resume() {
    // Waits by frames, not seconds, because game time stands still during the pause.
    co_await engine::NextFrame{};
    resumePending_ = false;
    if (prevState == PlayerState::NONE) co_return;
    // Returning to PLAYING continues the flight, whereas returning to READY runs EnterReady and
    // sets the attempt up afresh.
    SetState(prevState);
    SetTimeScale(ORIGIN_SCALE_FACTOR);
    prevState = PlayerState::NONE;
}

engine::Routine GameManager::Restore() {
    co_await engine::NextFrame{};
    if (Frog* f = Piece(frog, "frog")) f->RestoreVelocity();
}

// ---- Scene objects ----------------------------------------------------------------------------

void GameManager::PlayMoonAnimation(MoonAnimation state) {
    if (IsLevelEditMode()) return;
    if (Moon* m = Piece(moon, "moon")) m->PlayAnim(state);
}

bool GameManager::IsMoonPlayingLobbyIdle() {
    const Moon* m = Piece(moon, "moon");
    engine::Animator* animator = m ? m->anim.Get() : nullptr;
    if (!animator) return false;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // A normalized time above 0 means the clip has really begun to play, not merely been entered.
    return info.IsName(MOON_LOBBY_IDLE) && info.normalizedTime > 0.0f;
}

bool GameManager::IsDieParticleEnd() const {
    const engine::GameObject* effect = dieParticle.Get();
    // A missing effect counts as finished, so nothing waits for it.
    return !effect || !effect->ActiveSelf();
}

void GameManager::ResetDieParticle() {
    if (engine::GameObject* effect = dieParticle.Get(); effect && effect->ActiveSelf())
        effect->SetActive(false);
}

engine::Transform* GameManager::GoalLine() const {
    return goalLine.Get();
}

// The parameter hides the member toggle, the starting platform, inside this function.
void GameManager::SetInGameObjs(bool toggle) {
    if (engine::GameObject* root = playObj.Get()) root->SetActive(toggle);
}

std::shared_ptr<engine::AudioClip> GameManager::SoundEffect(SoundType type) {
    // Names are looked up on the first request only, so later changes to soundEffects have no
    // effect. An empty name still adds a null entry, which keeps each index in step with its
    // SoundType.
    if (!clipsResolved_) {
        clipsResolved_ = true;
        clips_.clear();
        for (const engine::AssetName& name : soundEffects)
            clips_.push_back(name.name.empty() ? nullptr
                                               : engine::AudioModule::Current().Clip(name.name));
    }
    const auto index = static_cast<std::size_t>(type);
    if (index < clips_.size() && clips_[index]) return clips_[index];
    // One flag serves all sound types: after the first missing clip, others that are missing stay
    // silent without a log line.
    if (!reportedNoClip_) {
        reportedNoClip_ = true;
        engine::LogError("GameManager %s: soundEffects has no clip for sound %d (it needs %d)",
                         gameObject->Path().c_str(), static_cast<int>(type), SOUND_TYPE_COUNT);
    }
    return nullptr;
}

void GameManager::PlaySound(SoundType type) {
    SoundManager* sound = SoundManager::Instance();
    // Leaves before SoundEffect, so without a sound manager no clip is looked up and none is
    // reported missing.
    if (!sound) return;
    if (std::shared_ptr<engine::AudioClip> clip = SoundEffect(type)) sound->Play(clip, 0.0f);
}
