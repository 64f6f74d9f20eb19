#pragma once
// GameManager: the game controller. It owns the play state, the time scale and the fixed
// physics step, the stage number and the references to the scene objects the flow drives.
// Every change of play state goes through SetState; the frog, camera, background and
// obstacles do their own frame work and consult the manager through its flags and accessors.
//
// One instance for the run: the first one created registers itself and survives scene loads, a
// later copy removes its own object.
//
// The pieces of the flow that live in other components (frog, camera, moon, starting platform,
// background, fader) are typed scene references, required by the scene data, and the calls go
// straight to them. One that is missing (a test rig without it) is one logged line, and the
// flow goes on without that piece.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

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
class Archive;
class AudioClip;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class PathTerrain;
class Prefab;
class Renderer;
class ScreenBlur;
class Text;
class Transform;
}  // namespace engine

class BackgroundScrollDown;
class CameraFollow;
class Fader;
class Frog;
class LevelEditor;
class Moon;
class ToggleObjects;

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
    engine::Ref<Frog> frog;
    engine::Ref<CameraFollow> cam;
    engine::Ref<Moon> moon;
    engine::Ref<ToggleObjects> toggle;          // the starting platform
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

    // ---- Members defined beside the subsystems they serve ----
    // Each block below is declared here and defined in the file its heading names.

    // ---- Stage progress and stage clear (game/core/GameManagerProgress.cpp) ----
    // Scene data: the main menu's stage counter and its ring.
    engine::Ref<engine::Text> mainMenuStageText;
    engine::Ref<engine::Image> mainMenuStageProgress;
    // What the main menu shows for a stage (stage numbers below 1 count as 1).
    struct StageCounter {
        std::string text;  // "n/end"
        float fill = 0.0f;
    };
    static StageCounter CounterFor(int stage);
    // Refreshes the main menu's counter and ring.
    void UpdateCurrStageProgress();
    // From the first launch (or a revival) until the goal: the frog's height over the goal's
    // and the camera's climb, every WS, and the in-game bar.
    engine::Routine ShowProgressBar();
    // The goal was crossed: no more input, no bubbles, the ending slow motion.
    void StageClearProcess();
    // One real second at ENDING_SLOW_MOTION_FACTOR, then the frog's clear motion starts.
    engine::Routine ToggleEndingSlowMotion();
    // The moon's clips mark the ending's steps: the frog may fly in; the texts are up.
    void SetEndingSceneReady(bool ready);
    // The frog takes input again (the moon's clips after a clear or a retry; a revival).
    void SetReady();
    void ProgressFields(engine::FieldVisitor& fields);

    // ---- Economy (game/core/GameManagerCoins.cpp) ----
    engine::Ref<engine::Text> coinText;  // the coin counter
    bool canSave_ = true;                // false: LoadPlayerData could not read the save
    // The progress from the save file, or the first-run defaults; at creation only.
    void LoadPlayerData();
    // Writes stage, coins and owned skins whole. False (logged) when the file cannot be written,
    // and in a run whose save file was there but could not be read: that file is never written
    // over.
    bool SavePlayerData();
    // A picked-up coin: counted, not saved until the next save point.
    void GetCoin();
    // Coins from an advertisement or a pack: counted and saved at once.
    void GetCoin(int coinCount);
    // Going to the background is a save point: the system may end the app there unannounced.
    void OnApplicationPause(bool paused) override;

    // ---- Coins, rewards and skins (game/shop/GameManagerShop.cpp) ----
    // Scene data: every place that shows the owned-skin count ("1/28").
    std::vector<engine::Ref<engine::Text>> skinCountText;
    // A rewarded advertisement for WATCH_AD_REWARD_COIN coins (a button's action).
    void WatchAdAndGetCoin();
    // Whether a skin with that skinIdx is owned.
    bool IsInInventory(const SkinData& skinData) const;
    bool IsInInventory(int tempSkinIdx) const;
    // Pays `price` and adds the skin (the very object given); saved at once. The purchase flows
    // call it only for a skin not owned that the coins cover.
    void GetNewSkin(std::shared_ptr<const SkinData> skinData, int price);
    // The frog wears the skin from now on and the choice is stored; then `callBack`.
    void SelectSkin(int skinIdx, const std::function<void()>& callBack);
    // The stored choice, or skin 0 when there is none or it is not owned; at creation.
    void UpdateSelectedSkinIdx();
    // Every owned-skin counter shows the owned count over SKIN_MAX_COUNT.
    void UpdateSkinCount();
    void ShopFields(engine::FieldVisitor& fields);

    // ---- Screens and game over (game/core/GameManagerScreens.cpp) ----
    // Scene data: one screen root per UIState, in UIState order.
    std::vector<engine::Ref<engine::GameObject>> toggleUI;
    // The overlay layer of the screen messages, and the messages: [0] the skin purchase
    // confirmation, [1] the buy-coins message.
    engine::Ref<engine::GameObject> UICanvas_screenOverlay;
    std::vector<engine::Ref<engine::GameObject>> UICanvas_screenOverlayMessages;
    // [0] the revive offer, [1] the continue part.
    std::vector<engine::Ref<engine::GameObject>> gameoverUI;
    engine::Ref<engine::Button> reviveButton;
    engine::Ref<engine::Button> continueButton;           // switched by its enabled flag
    std::vector<engine::Ref<engine::Image>> gameoverImg;  // images of the revive offer
    // [0] the revive offer's text, [1] the continue message.
    std::vector<engine::Ref<engine::Text>> gameoverTexts;
    engine::Ref<engine::Text> stageText_gameover;
    engine::Ref<Fader> fader;

    // Switches the screen roots, records currUIState and drives the game camera's blur.
    void ShowUI(UIState destState);
    void ShowUI(int idx);  // for buttons: forwarded unchanged
    // The back action of overlay screens.
    void CancelUI();
    // Holds the game still (time scale 0) while an extra screen is open.
    void SetAdditionalUIState(bool isOn);
    void ShowScreenMessage(int idx);
    void HideScreenMessage();
    void PlayButtonSound(bool isClose);
    // The game-over widgets from the progress of the attempt; on entering GAMEOVER.
    void FillGameOverUI();
    // The revive offer's countdown ran out: its images and text dim.
    void SetGameoverUITransparent();
    void GameOverUIInitialize();
    // The revive button: a completed rewarded advertisement brings the frog back.
    void WatchRewardAdAndRevive();
    void RestartFromDeathPoint();
    // The slot a revived frog goes to: the one nearest in y (the first on a tie), never the
    // goal's slot (index builtPatterns). -1 without slots.
    static int NearestRevivalSlot(const std::vector<float>& slotYs, std::size_t builtPatterns,
                                  float frogY);
    // Whether the game-over screen can offer a revival now: an advertisement is ready and the
    // network is reachable.
    static bool IsRevivalAdReady();
    // Leaving the game (focus lost, sent to the background) during READY or PLAYING pauses as
    // the pause button does.
    void PauseOnLeave();
    // Escape or the Android back button: the current screen's back (or pause) action.
    void BackAction();
    void ScreensFields(engine::FieldVisitor& fields);

    // ---- The shop's no-advertisements button (game/shop/GameManagerStore.cpp) ----
    // Scene data: the shop's button that buys "No_Ads", the mark shown in its place once
    // advertisements are removed, and the pause panel's own button for it (hidden then).
    engine::Ref<engine::GameObject> noAdsButton;
    engine::Ref<engine::GameObject> selectedImg_noAds;
    engine::Ref<engine::GameObject> pauseNoAdsButton;
    // The buy button or the removed mark, as the advertisements-removed state says.
    void UpdateNoAdsButton();
    void StoreFields(engine::FieldVisitor& fields);

    // ---- Stage building and colours (game/stage/GameManagerStage.cpp) ----
    // A pattern template: parsed once from its archive, copied into a slot for each use.
    using PatternTemplate = std::shared_ptr<const engine::Prefab>;
    using PatternList = std::vector<PatternTemplate>;
    // The pools, in archive order; entry n - 1 of patterns_start is the start pattern of stage n.
    PatternList patterns_easy;
    PatternList patterns_normal;
    PatternList patterns_hard;
    PatternList patterns_fever;
    PatternList patterns_start;
    // The bag of each randomly drawn pool: its templates not used since the last refill.
    std::map<PatternType, PatternList> unusedPatterns = {{PatternType::EASY, {}},
                                                         {PatternType::NORMAL, {}},
                                                         {PatternType::HARD, {}},
                                                         {PatternType::FEVER, {}}};
    // The instances of the stage now built; entry k sits in slot k.
    std::vector<engine::Ref<engine::GameObject>> patterns_Instant;
    // Scene data: the pattern slots, lowest first; the slot after the last pattern is the goal's.
    std::vector<engine::Ref<engine::Transform>> patternLayout;
    engine::Ref<LevelEditor> levelEditor;
    engine::Ref<BackgroundScrollDown> bgScroll;
    // Scene data: the colour sets, entry k for set k (BG_CHANGE_PERIOD entries each).
    std::vector<glm::vec4> bgColors;
    std::vector<glm::vec4> gmColors_up;
    std::vector<glm::vec4> gmColors_down;
    // x, y: the upper mask's height and stretch; z, w: the lower mask's.
    std::vector<glm::vec4> offsetPreset;
    std::vector<glm::vec4> cloudColors_body;
    std::vector<glm::vec4> cloudColors_edge;
    std::vector<glm::vec4> lotusColors;
    std::vector<engine::Ref<engine::Renderer>> gradientMasks;  // [0] upper, then the lower ones
    std::vector<engine::Ref<engine::Renderer>> clouds;         // [0] body, then the edges
    // The resource archives opened at creation, kept open for the run.
    std::vector<std::shared_ptr<const engine::Archive>> respacks;

    // The whole pattern library from the assets folder; once, at creation.
    void AddPatternsFromRespacks();
    // One pool from the archive commonPath + the pool word of `type` (a missing archive leaves
    // the pool and its bag as they were).
    void AddPatternsToList(const std::string& commonPath, PatternType type);
    // Builds the stage of currStage unless it is built already.
    void SetPatterns();
    // Plays `stage` from its next READY on, built afresh even when it is the stage just built
    // (a pattern trial goes back to its stage after every clear).
    void ReplayStage(int stage);
    // Destroys the built stage once the stage number has moved on.
    void ResetPatterns();
    // Moves one random template of the bag of `type` to the end of selectedPatterns.
    void SelectPattern(PatternList& selectedPatterns, PatternType type);
    // A full build of each path terrain, in order.
    static void BuildBlocks(const std::vector<engine::PathTerrain*>& scripts);
    // Applies colour set idx to the sky, gradient masks, clouds and lotus decorations.
    void SetStageColor(int idx);
    void SetBubble(bool isOn);
    // Pattern design mode (the level editor's switch).
    bool IsLevelEditMode() const;
    void StageFields(engine::FieldVisitor& fields);
    // The pool list of a pattern type.
    PatternList& PatternPool(PatternType type);

    // ---- Fish (game/obstacles/GameManagerFish.cpp) ----
    // Scene data: the pool names of the fish templates.
    std::vector<std::string> fishNames;
    // Every fish sent since the last reset, finished ones included.
    std::vector<engine::Ref<engine::GameObject>> fishes;
    // Forever, every WS_FISH_GEN: while ready or playing and fewer than FISH_COUNT_MAX swim,
    // sends a pooled fish across the view. Runs on the manager, so its routine stops end it.
    engine::Routine GenerateFish();
    // Takes every fish off the view; fishCount starts again from 0.
    void ResetFishes();
    // A fish has swum off the view: one fewer swims.
    void FishGone();
    void FishFields(engine::FieldVisitor& fields);

    // ---- Language (game/data/GameManagerLanguage.cpp) ----
    // Scene data: one button per language, in LANGUAGE_TYPE order (button i selects language i).
    std::vector<engine::Ref<engine::Button>> languageButtons;
    // At creation: the stored language, or on the first start the system's (then stored).
    void InitializeLanguage();
    // The language buttons: stores the choice, plays a button sound, shows every text in it.
    void SelectLanguage(int langIdx);
    // Every language button pressable but the one of langIdx.
    void UpdateLanguageButtonState(int langIdx);
    // The in-game stage label shows currStage, in the player's language when the label follows
    // it; otherwise `STAGE_NAME` (firstWrite, from the save file) or the label's first word, a
    // blank and the number.
    void ShowStageNumber(bool firstWrite);
    void LanguageFields(engine::FieldVisitor& fields);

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
    void PlaySound(SoundType type);
    engine::Routine ShowGameoverUI();
    engine::Routine ShowContinueMessage();
    engine::Routine GameoverUIProcess();
    // Raise or lower the game camera's blur as a transition.
    void SetGameBlur(bool isBlurIncreasing);
    void ResetGameBlur();
    void AddCoins(int coinCount, bool save);
    void RecordState(PlayerState state);
    engine::Routine Restore();
    engine::Routine Resume();
    // The scene reference `ref` by its field name: one logged line the first time it is
    // missing (a rig without that piece), null then.
    template <class T>
    T* Piece(const engine::Ref<T>& ref, const char* field) {
        T* piece = ref.Get();
        if (!piece) ReportMissingPiece(field);
        return piece;
    }
    void ReportMissingPiece(const char* field);

    static inline engine::Ref<GameManager> instance_;
    std::vector<std::string> reportedMissing_;
    std::vector<std::shared_ptr<engine::AudioClip>> clips_;  // resolved soundEffects
    bool clipsResolved_ = false;
    bool resumePending_ = false;
    bool reportedNoClip_ = false;
};
