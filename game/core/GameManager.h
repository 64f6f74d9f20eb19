#pragma once
// GameManager: the game controller. It owns the play state, the time scale and the fixed
// physics step, the stage number and the references to the scene objects the flow drives.
// Every change of play state goes through SetState; the frog, camera, background and
// obstacles do their own frame work and consult the manager through its flags and accessors.
//
// One instance for the run: the first one created registers itself and survives scene loads, a
// later copy removes its own object.
//
// The pieces of the flow that live in other classes (screens, frog, camera, moon, starting
// platform, background, stage building, saving, fish, progress, services) are reached through
// Hooks. The default Hooks do nothing, so the state machine runs on its own; each piece installs
// the hooks that forward to it.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Hash.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"
#include "game/data/SettingsKeys.h"
#include "game/data/SkinData.h"

namespace engine {
class Animator;
class AudioClip;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class ScreenBlur;
class Text;
class Transform;
}  // namespace engine

class GameManager final : public engine::Behaviour {
public:
    // The difficulty pools of obstacle patterns.
    enum class PatternType : std::int32_t {
        EASY = 0,
        NORMAL = 1,
        HARD = 2,
        FEVER = 3,
        START = 4,
    };

    // Calls out of the state machine into the rest of the game. Every call has a do-nothing
    // default, so a piece that is not in the scene simply takes no part.
    class Hooks {
    public:
        virtual ~Hooks() = default;

        // At creation, in this order.
        virtual void LoadPlayerData() {}
        virtual void UpdateSkinCount() {}
        virtual void LoadPatternLibrary() {}
        virtual void InitializeLanguage() {}
        virtual void UpdateSelectedSkinIdx() {}
        virtual void SetStageColor(int /*bgIdx*/) {}
        virtual void UpdateCurrStageProgress() {}
        // When first active: have a rewarded advertisement ready for the first offer.
        virtual void LoadRewardedAd() {}

        // Screens.
        virtual void ShowUI(UIState /*state*/) {}
        // True while patterns are being designed: no screens, no moon, no platform steps.
        virtual bool IsLevelEditMode() { return false; }

        // The attempt reset's calls, in the order they are made.
        virtual void CameraInitialize() {}
        virtual void FrogInitialize() {}
        virtual void ResetFishes() {}
        virtual void ResetPatterns() {}
        virtual void SetBubble(bool /*toggle*/) {}
        virtual void GameOverUIInitialize() {}
        virtual void SetInterstitialAdInterval() {}

        // The frog.
        virtual void SetFrogActive(bool /*active*/) {}
        virtual void StoreFrogVelocity() {}    // prevVel = tempVelocity
        virtual void RestoreFrogVelocity() {}  // back to prevVel
        virtual void ClearFrogAim() {}         // drag positions, directions, power, perc
        virtual void TogglePointer(bool /*toggle*/) {}
        virtual void RestartFrogInDeathPoint() {}
        virtual void ToggleFrogAppearance(bool /*toggle*/) {}
        virtual void FrogDie() {}
        virtual std::optional<glm::vec3> FrogPosition() { return std::nullopt; }

        // Moon, starting platform and background.
        virtual void ResetParentOfMoon() {}
        virtual void PlayMoonAnim(MoonAnimation /*state*/) {}
        virtual engine::Animator* MoonAnimator() { return nullptr; }
        virtual void ActivateStartingPoint(bool /*toggle*/, StartingPointAnimation /*anim*/) {}
        virtual void InitializeBackground(bool /*fromStageClear*/) {}
        virtual void ToggleBackground(bool /*toggle*/, ScrollObject /*object*/) {}

        // Stage building, progress, game over and saving.
        virtual void SetPatterns() {}
        virtual void FillGameOverUI() {}
        virtual void StageClearProcess() {}
        virtual void SavePlayerData() {}

        // Routines that run on the manager, so that stopping its routines stops them too.
        virtual std::optional<engine::Routine> ShowProgressBar() { return std::nullopt; }
        virtual std::optional<engine::Routine> GenerateFish() { return std::nullopt; }
    };

    // ---- Constants ----
    static constexpr float ORIGIN_SCALE_FACTOR = 1.0f;
    static constexpr float SLOW_MOTION_FACTOR = 0.05f;
    static constexpr float ENDING_SLOW_MOTION_FACTOR = 0.25f;
    static constexpr float ZERO_SCALE_FACTOR = 0.0f;
    static constexpr float FIXED_TIME_OFFSET = 0.02f;  // fixed step at time scale 1, seconds
    static constexpr engine::RealSeconds WS_ENDING{1.0f};
    static constexpr engine::Seconds WS{0.02f};
    static constexpr engine::RealSeconds WS_CONTINUE{1.0f};
    static constexpr float SCROLL_DEST_POS_OFFSET_Y = 20.0f;
    static constexpr float STAGE_PROGRESS_COMPLETE = 1.0f;
    static constexpr float PROGRESS_MULTIPLIER = 0.111f;
    static constexpr float REVIVE_AVAILABLE_VALUE = 0.25f;
    static constexpr int PATTERN_TYPE_COUNT = 4;
    static constexpr std::array<int, 7> PATTERN_COMBI_boundary = {11, 16, 31, 41, 81, 121, 255};
    static inline const glm::vec3 INVERSED_SCALE_X{-1.0f, 1.0f, 1.0f};
    static constexpr int BG_CHANGE_INTERVAL = 5;
    static constexpr int BG_CHANGE_PERIOD = 12;
    static constexpr int COLOR = engine::HashName(COLOR_PROPERTY);
    static constexpr std::string_view STAGE_NAME = "STAGE";
    static constexpr std::string_view USER_LANGUAGE = SettingsKeys::USER_LANGUAGE;
    static constexpr std::string_view USER_SKIN_SELECTED = SettingsKeys::USER_SKIN_SELECTED;
    static constexpr int HASH_MAIN_ON = engine::HashName(AnimationNames::MAIN_ON);
    static constexpr std::string_view MOON_LOBBY_IDLE = AnimationNames::LOBBY_IDLE;
    static constexpr int SKIN_MAX_COUNT = 28;
    static constexpr int WATCH_AD_REWARD_COIN = 60;
    static constexpr int TUTORIAL_STAGE_MAX = 10;
    static constexpr int FISH_COUNT_MAX = 6;
    static constexpr float initPosVerticalOffset = 20.0f;
    static constexpr float DEST_POS_OFFSET = 4.0f;
    static constexpr engine::Seconds WS_FISH_GEN{0.5f};
    // Visible width over height of the portrait view.
    static constexpr float SCREEN_ASPECT = 0.5625f;

    // ---- Play state and flow ----
    bool isLaunched = false;
    bool isReady = true;
    bool isEndingSceneReady = false;
    float scrollProgress = 0.0f;
    float scrollDestPos_Y = 0.0f;
    bool isStageClear = false;
    bool isRestartFromDeathPoint = false;
    bool isGameOver = false;
    float stageProgress = 0.0f;
    int prevStage = -1;
    int currStage = 1;
    int currCoin = 0;
    int skinIdx = 0;
    SkinDataList currSkinData;
    UIState currUIState = UIState::MAINMENU;
    PlayerState _playerState = PlayerState::DEFAULT;
    PlayerState prevState = PlayerState::NONE;
    bool isPaused = false;
    bool isSlowMotion = false;
    int fishCount = 0;
    int bgIdx = 0;
    float screenHeightHalf = 0.0f;
    float screenWidthHalf = 0.0f;
    glm::vec3 initPosHorizontalOffset{-2.5f, 0.0f, 0.0f};

    // ---- Scene data ----
    engine::Ref<engine::ScreenBlur> blur;       // on the game camera
    engine::Ref<engine::ScreenBlur> UIcamBlur;  // on the interface camera
    engine::Ref<engine::GameObject> dieParticle;
    engine::Ref<engine::ParticleSystem> bubble;
    engine::Ref<engine::GameObject> playObj;  // everything that exists only in play
    engine::Ref<engine::Transform> goalLine;
    engine::Ref<engine::Animator> UIAnim;
    // Clip names, one per SoundType.
    std::vector<engine::AssetName> soundEffects;
    engine::Ref<engine::Button> pauseButton;
    // [0] the in-game progress bar, [1] the game-over screen's.
    std::vector<engine::Ref<engine::Image>> progressBar;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> stageText;

    // The registered instance; null before one is created or once it is destroyed.
    static GameManager* Instance() { return instance_.Get(); }

    // Replaces the calls out (never null: null puts the do-nothing hooks back).
    void SetHooks(std::unique_ptr<Hooks> hooks);
    Hooks& GetHooks() { return *hooks_; }

    // ---- The play-state machine ----
    void SetState(PlayerState state);
    // For buttons and animation events: 0 to 5 go to SetState, anything else is ignored.
    void SetStateByIdx(int i);
    // The frog's first valid launch of an attempt.
    void FrogFirstFire();
    bool IsFrogControllable() const;
    // Aiming slow motion on a press, off again on the release.
    void ToggleSlowMotion();
    // The pause screen's resume: the remembered state comes back one frame later.
    void DelayedResume();
    // Resets an attempt.
    void InitializeSettings();

    // Time scale and fixed step together: fixed step = scale x FIXED_TIME_OFFSET. A scale of 0
    // (a pause) leaves the fixed step as it was.
    static void SetTimeScale(float scale);

    void PlayMoonAnimation(MoonAnimation state);
    bool IsMoonPlayingLobbyIdle();
    bool IsDieParticleEnd() const;
    void ResetDieParticle();
    void SetInGameObjs(bool toggle);
    // Background colour set of a stage.
    static int BackgroundSetIndex(int stage);
    // The effect clip of a sound type; null when the scene has none for it.
    std::shared_ptr<engine::AudioClip> SoundEffect(SoundType type);

    // ---- Accessors ----
    bool IsLaunched() const { return isLaunched; }
    void SetIsLaunched(bool launched) { isLaunched = launched; }
    float ScrollProgress() const { return scrollProgress; }
    bool IsGameOver() const { return isGameOver; }
    engine::Transform* GoalLine() const;
    float StageProgress() const { return stageProgress; }
    int CurrStage() const { return currStage; }
    int CurrCoin() const { return currCoin; }
    int SkinIdx() const { return skinIdx; }
    const SkinDataList& CurrSkinData() const { return currSkinData; }
    UIState CurrUIState() const { return currUIState; }
    int BGIdx() const { return bgIdx; }

    GameManager();
    ~GameManager() override;

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    void EnterReady();
    void EnterGameOver();
    void EnterStageClear();
    void EnterDefault();
    void ShowUI(UIState state);
    void PlaySound(SoundType type);
    void RecordState(PlayerState state);
    engine::Routine Restore();
    engine::Routine Resume();
    void StartHookRoutine(std::optional<engine::Routine> routine);

    static inline engine::Ref<GameManager> instance_;
    std::unique_ptr<Hooks> hooks_;
    std::vector<std::shared_ptr<engine::AudioClip>> clips_;  // resolved soundEffects
    bool clipsResolved_ = false;
    bool resumePending_ = false;
    bool reportedNoClip_ = false;
};
