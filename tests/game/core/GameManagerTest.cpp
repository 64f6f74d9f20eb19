// The game controller through the real frame loop: creation, the play-state machine with every
// transition's calls in order and the whole state after each, time scale and fixed step, pause
// and resume, and the guards against misplaced requests.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/app/StateLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataStore.h"
#include "game/stage/LevelEditor.h"
#include "tests/engine/core/Probe.h"

namespace {

using PS = PlayerState;

// Writes every call out of the manager into a journal, as the real pieces would receive them.
class RecordingHooks final : public GameManager::Hooks {
public:
    // Refers to the fixture's vector, which Calls() reads and empties while the manager owns this
    // object.
    std::vector<std::string>& journal;
    // Must be set before a stage is cleared, since StageClearProcess writes through it without a
    // check. Create does so.
    GameManager* manager = nullptr;
    // An arbitrary point away from the origin, so that the death particle can be seen to move to
    // the frog.
    glm::vec3 frogPosition{1.5f, 42.0f, 0.0f};

    explicit RecordingHooks(std::vector<std::string>& j) : journal(j) {}

    void Add(std::string line) { journal.push_back(std::move(line)); }
    static std::string Flag(bool b) { return b ? "1" : "0"; }

    void UpdateSkinCount() override { Add("UpdateSkinCount"); }
    void InitializeLanguage() override { Add("InitializeLanguage"); }
    void UpdateSelectedSkinIdx() override { Add("UpdateSelectedSkinIdx"); }
    void UpdateCurrStageProgress() override { Add("UpdateCurrStageProgress"); }
    void LoadRewardedAd() override { Add("LoadRewardedAd"); }
    // Enum arguments are written as numbers, so renumbering UIState, MoonAnimation,
    // StartingPointAnimation or ScrollObject changes the expected strings in the tests.
    void ShowUI(UIState s) override { Add("ShowUI(" + std::to_string(static_cast<int>(s)) + ")"); }
    void CameraInitialize() override { Add("CameraInitialize"); }
    void FrogInitialize() override { Add("FrogInitialize"); }
    void GameOverUIInitialize() override { Add("GameOverUIInitialize"); }
    void SetInterstitialAdInterval() override { Add("SetInterstitialAdInterval"); }
    void SetFrogActive(bool a) override { Add("SetFrogActive(" + Flag(a) + ")"); }
    void StoreFrogVelocity() override { Add("StoreFrogVelocity"); }
    void RestoreFrogVelocity() override { Add("RestoreFrogVelocity"); }
    void ClearFrogAim() override { Add("ClearFrogAim"); }
    void TogglePointer(bool t) override { Add("TogglePointer(" + Flag(t) + ")"); }
    void RestartFrogInDeathPoint() override { Add("RestartFrogInDeathPoint"); }
    void ToggleFrogAppearance(bool t) override { Add("ToggleFrogAppearance(" + Flag(t) + ")"); }
    void FrogDie() override { Add("FrogDie"); }
    // Questions the manager asks, here and in MoonAnimator, leave no line in the journal; only its
    // commands do. The expected strings therefore don't depend on how often it looks.
    std::optional<glm::vec3> FrogPosition() override { return frogPosition; }
    engine::Animator* MoonAnimator() override { return moonAnimator; }
    // Null unless a test sets it, so most tests run with no moon animator. The manager can be
    // given one after its creation, because the hook reads this field on each call.
    engine::Animator* moonAnimator = nullptr;
    void ResetParentOfMoon() override { Add("ResetParentOfMoon"); }
    void PlayMoonAnim(MoonAnimation m) override {
        Add("PlayMoonAnim(" + std::to_string(static_cast<int>(m)) + ")");
    }
    void ActivateStartingPoint(bool t, StartingPointAnimation a) override {
        Add("ActivateStartingPoint(" + Flag(t) + "," + std::to_string(static_cast<int>(a)) + ")");
    }
    void InitializeBackground(bool fromClear) override {
        Add("InitializeBackground(" + Flag(fromClear) + ")");
    }
    void ToggleBackground(bool t, ScrollObject o) override {
        Add("ToggleBackground(" + Flag(t) + "," + std::to_string(static_cast<int>(o)) + ")");
    }
    void FillGameOverUI() override { Add("FillGameOverUI"); }
    void StageClearProcess() override {
        Add("StageClearProcess");
        manager->isStageClear = true;  // as the stage clear marks it
    }
    // Hands the manager a routine to run in place of its own progress bar. The line
    // "ShowProgressBar" marks the start, and each later "bar.tick" shows that the routine is still
    // alive.
    std::optional<engine::Routine> ShowProgressBar() override {
        Add("ShowProgressBar");
        return Ticker("bar.tick");
    }

    // Stands in for the manager's long routines: one line a frame while scaled time runs.
    engine::Routine Ticker(std::string line) {
        // The wait comes before the first line, so starting the routine adds nothing to the
        // journal until a frame has run.
        while (true) {
            co_await engine::Seconds{0.01f};
            Add(line);
        }
    }
};

// The manager's whole observable state, compared in one go after every transition.
struct Snapshot {
    PS state = PS::DEFAULT;
    PS prev = PS::NONE;
    bool launched = false, ready = true, stageClear = false, restart = false, gameOver = false;
    bool paused = false, slow = false;
    int stage = 1;
    float scale = 1.0f, fixed = 0.02f;

    // Compares every member, the floats exactly and not within a tolerance, so 0.05f and 0.001f in
    // a test must be the very values the manager produces.
    bool operator==(const Snapshot&) const = default;
};

// Lets GoogleTest print readable values when two snapshots differ. The states appear as numbers.
std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "{state " << static_cast<int>(s.state) << " prev " << static_cast<int>(s.prev)
               << " launched " << s.launched << " ready " << s.ready << " stageClear "
               << s.stageClear << " restart " << s.restart << " gameOver " << s.gameOver
               << " paused " << s.paused << " slow " << s.slow << " stage " << s.stage << " scale "
               << s.scale << " fixed " << s.fixed << "}";
}

class GameManagerTest : public testing::Test {
protected:
    // Runs before each test, ahead of any controller. The state log is subscribed to here so that
    // the entries made during creation are caught too.
    GameManagerTest() {
        engine::StateLog::Clear();
        // Keeps two keys out of all that are logged and stores them as one list, so a test can
        // check the order between state and stage changes, as in "state STAGECLEAR" before "stage
        // 2".
        stateLog_ = engine::StateLog::Subscribe([this](int, std::string_view key, auto value) {
            if (key == "state" || key == "stage")
                states.push_back(std::string(key) + " " + std::string(value));
        });
        engine::Input::Reset();
        // The controller takes its half screen sizes from this camera: size 8 gives a half height
        // of 8 and, at 9:16, a half width of 8 * 9 / 16 = 4.5. It must exist before Create is
        // called.
        engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 8.0f;
    }
    ~GameManagerTest() override {
        engine::Input::Reset();
        // The tests of one process share this path, so a stage saved by one would otherwise still
        // lie there for the next. A file that does not exist is no error here.
        std::filesystem::remove(savePath);
    }

    // The stage in the save file; 0 when there is none or it cannot be read.
    int SavedStage() const {
        std::string error;
        const std::optional<PlayerData> saved = ReadPlayerDataFile(savePath, error);
        return saved ? saved->currStage : 0;
    }

    // Worked out as the fixture is built, so the data folder must be set by then; the global test
    // environment does that before the first test.
    const std::string savePath = SavePath(engine::DataFolder());

    // Builds the controller the way the scene would: fields first, then activation.
    GameManager* Create(int loadedStage = 1, bool levelEditMode = false) {
        // The controller loads its progress from the save file at creation.
        EXPECT_TRUE(::SavePlayerData(savePath, CreateSavingObject(0, loadedStage, {})));
        engine::GameObject* object = engine::GameObject::Create("GameManager");
        // Creation work runs at activation. Adding the component to an active object would run it
        // at once, without hooks, level editor or scene references.
        object->SetActive(false);
        GameManager* gm = object->AddComponent<GameManager>();
        auto hooks = std::make_unique<RecordingHooks>(journal);
        hooks->manager = gm;
        if (levelEditMode) {
            auto* editor = object->AddComponent<LevelEditor>();
            editor->levelEditMode = true;
            gm->levelEditor = editor;
        }
        // The pointer is taken before the move, which leaves the local one empty. From then on the
        // manager owns the hooks, and recorder is only a view of them.
        recorder = hooks.get();
        gm->SetHooks(std::move(hooks));

        playObj = engine::GameObject::Create("Play");
        playObj->SetActive(false);
        goal = engine::GameObject::Create("Goal", playObj->transform);
        // The height matters: entering READY turns 130 into a scroll destination of 150, twenty
        // units above the goal.
        goal->transform->SetPosition({0.0f, 130.0f, 0.0f});
        dieParticle = engine::GameObject::Create("DieParticle");
        dieParticle->SetActive(false);
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        pause =
            engine::GameObject::Create("Pause", canvas->transform)->AddComponent<engine::Button>();
        bars[0] =
            engine::GameObject::Create("Bar0", canvas->transform)->AddComponent<engine::Image>();
        bars[1] =
            engine::GameObject::Create("Bar1", canvas->transform)->AddComponent<engine::Image>();
        stageText = engine::GameObject::Create("StageText", canvas->transform)
                        ->AddComponent<engine::Text>();
        stageText->SetText("STAGE 1");
        gm->playObj = playObj;
        gm->goalLine = goal->transform;
        gm->dieParticle = dieParticle;
        gm->pauseButton = pause;
        gm->progressBar = {bars[0], bars[1]};
        gm->stageText = stageText;
        gm->UIAnim = engine::GameObject::Create("MainMenu", canvas->transform)
                         ->AddComponent<engine::Animator>();

        // Everything above must be in place by now, for this is where the controller reads the
        // save and makes its first calls into the journal.
        object->SetActive(true);
        return gm;
    }

    // The values are given by position, so their order must follow the members of Snapshot; two
    // swapped flags would still compile. The last two come from the global clock and not from the
    // manager.
    Snapshot Of(const GameManager& gm) const {
        return {gm._playerState,         gm.prevState,
                gm.isLaunched,           gm.isReady,
                gm.isStageClear,         gm.isRestartFromDeathPoint,
                gm.isGameOver,           gm.isPaused,
                gm.isSlowMotion,         gm.currStage,
                engine::Time::timeScale, engine::Time::fixedDeltaTime};
    }
    // The journal since the last call, one line.
    std::string Calls() {
        // Joins the lines with single spaces and then empties the journal, so each check sees only
        // what happened since the one before. Tests also call it without using the result, to
        // throw away the calls of their setup.
        std::string out;
        for (const auto& line : journal)
            out += (out.empty() ? "" : " ") + line;
        journal.clear();
        return out;
    }
    void Frames(int n) { fixture.Frames(n); }

    // As a member it is ready before the constructor's body creates the camera object.
    enginetest::RuntimeFixture fixture;
    std::vector<std::string> journal;
    std::vector<std::string> states;
    // Set by Create and owned by the manager, so it must not be used once the manager is gone.
    RecordingHooks* recorder = nullptr;
    engine::GameObject* playObj = nullptr;
    engine::GameObject* goal = nullptr;
    engine::GameObject* dieParticle = nullptr;
    engine::Button* pause = nullptr;
    engine::Image* bars[2] = {};
    engine::Text* stageText = nullptr;

private:
    // Declared after states and therefore destroyed before it, since the callback writes to that
    // vector.
    engine::StateLog::Subscription stateLog_;
};

// The calls that reset an attempt, in order. They occur on every entry to READY and on the way
// back to the lobby, in pattern design mode as well. There is no space at either end, so the tests
// add their own.
const std::string RESET_CALLS =
    "UpdateCurrStageProgress CameraInitialize FrogInitialize "
    "GameOverUIInitialize SetInterstitialAdInterval";

TEST_F(GameManagerTest, CreationRegistersOnceAndRunsItsStepsInOrder) {
    // Leftovers of an earlier slow motion. The snapshot after the first frame expects 1 and 0.02,
    // which shows that the controller puts both back.
    engine::Time::timeScale = 0.3f;
    engine::Time::fixedDeltaTime = 0.1f;
    GameManager* gm = Create(/*loadedStage=*/27);
    // The language is the controller's own (InitializeLanguage), between these two.
    EXPECT_EQ(Calls(), "UpdateSkinCount UpdateSelectedSkinIdx UpdateCurrStageProgress");
    EXPECT_EQ(GameManager::Instance(), gm);
    // Stage 27 lies in the sixth band of five stages: (27 - 1) / 5 = 5, counted from zero.
    EXPECT_EQ(gm->BGIdx(), 5);
    EXPECT_FLOAT_EQ(gm->screenHeightHalf, 8.0f);
    EXPECT_FLOAT_EQ(gm->screenWidthHalf, 4.5f);
    // The controller has left the scene it was created in for the persistent one.
    EXPECT_EQ(gm->gameObject->GetScene(), &fixture.runtime.PersistentScene());

    // First active: normal time, the rewarded advertisement asked for, no state change.
    Frames(1);
    EXPECT_EQ(Calls(), "LoadRewardedAd");
    EXPECT_EQ(Of(*gm), (Snapshot{.stage = 27}));
    EXPECT_EQ(gm->CurrUIState(), UIState::MAINMENU);

    // A second copy removes its own object and leaves the first registered and untouched.
    engine::GameObject* copyObject = engine::GameObject::Create("Copy");
    // A raw pointer could not tell whether the object still exists; the Ref turns false once it
    // has been destroyed.
    engine::Ref<engine::GameObject> copy = copyObject;
    // The object is active, so the component meets the registered controller right here, and the
    // frame that follows completes the removal.
    copyObject->AddComponent<GameManager>();
    Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(Calls(), "");
}

// One stage from lobby to lobby: READY, PLAYING, STAGECLEAR, READY for the next stage, home. Each
// step starts from what the last one left, so the blocks cannot be reordered.
TEST_F(GameManagerTest, StateTableWholeRoundOfOneStage) {
    GameManager* gm = Create();
    Frames(1);
    Calls();

    // PLAYING asked for in the lobby only shows the main menu.
    gm->SetState(PS::PLAYING);
    EXPECT_EQ(Calls(), "ShowUI(0)");
    // Equal to a default snapshot, so the refused request left neither a state nor a launch
    // behind.
    EXPECT_EQ(Of(*gm), Snapshot{});

    // Lobby → READY.
    gm->SetStateByIdx(1);
    EXPECT_EQ(Calls(),
              "ResetParentOfMoon ActivateStartingPoint(1,0) PlayMoonAnim(5) "
              "InitializeBackground(0) SetFrogActive(1) ToggleFrogAppearance(1) " +
                  RESET_CALLS + " ShowUI(1)");
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY}));
    EXPECT_TRUE(playObj->ActiveSelf());
    // The goal's height of 130 plus 20.
    EXPECT_FLOAT_EQ(gm->scrollDestPos_Y, 150.0f);
    EXPECT_EQ(stageText->GetText(), "STAGE 1");

    // First launch: PLAYING, the progress bar starts.
    Frames(1);
    EXPECT_EQ(Calls(), "");
    gm->FrogFirstFire();
    // Only the start is recorded at this point; the routine's first tick follows in the next
    // frame.
    EXPECT_EQ(Calls(), "ShowUI(1) ShowProgressBar");
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::PLAYING, .launched = true}));
    Frames(1);
    EXPECT_EQ(Calls(), "bar.tick");

    // The goal: the stage number goes up and is saved before anything else happens.
    gm->SetStateByIdx(5);
    EXPECT_EQ(Calls(), "TogglePointer(0) StageClearProcess ShowUI(4) ActivateStartingPoint(1,1)");
    // Read back from the file and not from the manager, so this proves the write itself.
    EXPECT_EQ(SavedStage(), 2);
    EXPECT_EQ(
        Of(*gm),
        (Snapshot{.state = PS::STAGECLEAR, .launched = true, .stageClear = true, .stage = 2}));

    // The moon's ending: READY for the next stage, coming down from the cleared one.
    gm->SetStateByIdx(1);
    // Compared with the entry from the lobby, the starting point gets animation 2 instead of 0,
    // the background is told that it comes from a clear, and no moon animation is played.
    EXPECT_EQ(Calls(),
              "ResetParentOfMoon ActivateStartingPoint(1,2) InitializeBackground(1) "
              "SetFrogActive(1) ToggleFrogAppearance(1) " +
                  RESET_CALLS + " ShowUI(1)");
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY, .stage = 2}));
    EXPECT_EQ(stageText->GetText(), "STAGE 2");
    // The old attempt's routines were stopped; only the new fish routine runs.
    Frames(1);
    // A "bar.tick" here would be the progress bar of the cleared attempt still running.
    EXPECT_EQ(Calls(), "");

    // Home.
    gm->SetStateByIdx(0);
    EXPECT_EQ(Calls(), RESET_CALLS +
                           " ShowUI(0) InitializeBackground(0) ToggleBackground(0,3) "
                           "ResetParentOfMoon PlayMoonAnim(0)");
    // Going home clears the attempt but keeps the stage reached.
    EXPECT_EQ(Of(*gm), (Snapshot{.stage = 2}));
    EXPECT_FALSE(playObj->ActiveSelf());
    Frames(2);
    EXPECT_EQ(Calls(), "");

    // The PLAYING request refused in the lobby has no entry, and "stage 2" comes after "state
    // STAGECLEAR" because the number rises only once that state is entered.
    EXPECT_EQ(states, (std::vector<std::string>{"stage 1", "state DEFAULT", "state READY",
                                                "state PLAYING", "state STAGECLEAR", "stage 2",
                                                "state READY", "state DEFAULT"}));
}

TEST_F(GameManagerTest, GameOverOnceThenReviveAtSlowMotion) {
    GameManager* gm = Create();
    Frames(1);
    gm->SetState(PS::READY);
    gm->FrogFirstFire();
    // Filled by hand so that the retry at the end has something to empty.
    bars[0]->SetFillAmount(0.6f);
    gm->ToggleSlowMotion();  // dies while aiming
    Frames(1);
    Calls();

    gm->SetState(PS::GAMEOVER);
    EXPECT_EQ(Calls(), "FillGameOverUI ShowUI(3) FrogDie");
    // Slow motion was on at the moment of death, yet the snapshot expects normal time and no
    // aiming: game over cancels both. It also takes control away through isReady.
    EXPECT_EQ(
        Of(*gm),
        (Snapshot{.state = PS::GAMEOVER, .launched = true, .ready = false, .gameOver = true}));
    EXPECT_FALSE(pause->Interactable());
    EXPECT_TRUE(dieParticle->ActiveSelf());
    // The manager asks the hooks for the frog's position and puts the particle there, at (1.5, 42,
    // 0).
    EXPECT_EQ(dieParticle->transform->Position(), recorder->frogPosition);
    EXPECT_FALSE(gm->IsDieParticleEnd());
    // Game over stopped the attempt's routines.
    Frames(2);
    EXPECT_EQ(Calls(), "");

    // A second deadly contact changes nothing.
    gm->SetState(PS::GAMEOVER);
    // A repeated FrogDie or ShowUI would restart the death while it is being shown.
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Of(*gm).gameOver, true);

    // Revival: the frog comes back slowed down, without counting as aiming.
    gm->isRestartFromDeathPoint = true;
    gm->isReady = true;  // the revival gives control back
    gm->SetState(PS::PLAYING);
    EXPECT_EQ(Calls(),
              "ShowUI(1) SetFrogActive(1) TogglePointer(1) RestartFrogInDeathPoint "
              "GameOverUIInitialize");
    // A factor of 0.05 on the normal step of 0.02 s gives 0.001 s, so physics keeps its usual
    // number of steps per frame. The slow flag stays off, and with it the meaning of the next
    // toggle.
    EXPECT_EQ(Of(*gm),
              (Snapshot{.state = PS::PLAYING, .launched = true, .scale = 0.05f, .fixed = 0.001f}));
    EXPECT_FALSE(dieParticle->ActiveSelf());
    EXPECT_TRUE(gm->IsDieParticleEnd());

    // The next press keeps 0.05 and turns aiming on; the release returns to normal time.
    gm->ToggleSlowMotion();
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::PLAYING,
                                 .launched = true,
                                 .slow = true,
                                 .scale = 0.05f,
                                 .fixed = 0.001f}));
    gm->ToggleSlowMotion();
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::PLAYING, .launched = true}));

    // Retry: the attempt is reset, the bars emptied, the pause button is the screen's to restore.
    gm->SetState(PS::READY);
    EXPECT_FLOAT_EQ(bars[0]->FillAmount(), 0.0f);
    // Back to the defaults except for the state: launch, aiming, game over and slow time have all
    // been cleared.
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY}));
}

TEST_F(GameManagerTest, TimeScaleAndFixedStepInEverySituation) {
    GameManager* gm = Create();
    Frames(1);
    gm->SetState(PS::READY);
    gm->FrogFirstFire();
    // The cases form one sequence and not a set of independent checks: each enter works on the
    // state and clock left by the case before. "Released", for instance, is the second toggle
    // after "aiming", and moving a case changes what the later ones expect.
    struct Case {
        const char* situation;
        std::function<void()> enter;
        float scale, fixed;
    } cases[] = {
        {"normal play", [] {}, 1.0f, 0.02f},
        {"aiming", [&] { gm->ToggleSlowMotion(); }, 0.05f, 0.001f},
        {"released", [&] { gm->ToggleSlowMotion(); }, 1.0f, 0.02f},
        {"stage-clear slow motion",
         [] { GameManager::SetTimeScale(GameManager::ENDING_SLOW_MOTION_FACTOR); }, 0.25f, 0.005f},
        {"paused keeps the fixed step", [&] { gm->SetState(PS::PAUSING); }, 0.0f, 0.005f},
        {"a scale that is no scale is refused", [] { GameManager::SetTimeScale(-1.0f); }, 0.0f,
         0.005f},
        {"game over", [&] { gm->SetState(PS::GAMEOVER); }, 1.0f, 0.02f},
        {"lobby", [&] { gm->SetState(PS::DEFAULT); }, 1.0f, 0.02f},
    };
    for (const Case& c : cases) {
        // In general the fixed step is 0.02 times the scale, so 0.25 gives 0.005. A scale of 0
        // would make it zero, so pausing leaves it at 0.005, and the refused -1 changes neither
        // value.
        c.enter();
        EXPECT_FLOAT_EQ(engine::Time::timeScale, c.scale) << c.situation;
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, c.fixed) << c.situation;
    }
}

TEST_F(GameManagerTest, PauseWhileAimingResumesInPlayAndRestoresVelocityAFrameLater) {
    GameManager* gm = Create();
    Frames(1);
    gm->SetState(PS::READY);
    gm->FrogFirstFire();
    // Aiming before the pause puts the fixed step at 0.001, which the paused snapshot then shows
    // unchanged.
    gm->ToggleSlowMotion();
    Calls();

    gm->SetStateByIdx(3);
    EXPECT_EQ(Calls(), "ShowUI(2) StoreFrogVelocity");
    // The previous state is kept so that the resume knows where to go. The slow flag is already
    // off, so aiming ends with the pause and not with the resume.
    const Snapshot paused{.state = PS::PAUSING,
                          .prev = PS::PLAYING,
                          .launched = true,
                          .paused = true,
                          .scale = 0.0f,
                          .fixed = 0.001f};
    EXPECT_EQ(Of(*gm), paused);
    EXPECT_FALSE(gm->IsFrogControllable());

    // A second pause does not forget where to return to.
    gm->SetState(PS::PAUSING);
    // Were prev overwritten with PAUSING, the resume would lead back into the pause.
    EXPECT_EQ(Of(*gm), paused);
    Frames(3);  // nothing moves while paused
    // The progress bar's routine is still there, but it waits on scaled time, which stands still
    // at scale 0.
    EXPECT_EQ(Calls(), "");

    gm->DelayedResume();
    gm->DelayedResume();  // a double tap is one resume
    // Asking for a resume changes nothing yet; the state moves in the next frame.
    EXPECT_EQ(Of(*gm), paused);
    Frames(1);
    // A single ShowUI(1) shows that the second request was dropped.
    EXPECT_EQ(Calls(), "ShowUI(1) ClearFrogAim");
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::PLAYING, .launched = true}));
    Frames(1);
    // The velocity returns one frame after the state. The ticks go on without another
    // "ShowProgressBar", so the old routine survived the pause and was not started anew.
    EXPECT_EQ(Calls(), "RestoreFrogVelocity bar.tick");
    Frames(1);
    EXPECT_EQ(Calls(), "bar.tick");
    EXPECT_TRUE(gm->IsFrogControllable());
}

// Stage 6 is the first of the second band, so the background index of 1 at the end also shows that
// the resume did not move the stage.
TEST_F(GameManagerTest, PauseInReadyRunsTheReadyEntryAgainForTheSameStage) {
    GameManager* gm = Create(/*loadedStage=*/6);
    Frames(1);
    gm->SetState(PS::READY);
    Calls();

    gm->SetState(PS::PAUSING);
    EXPECT_EQ(
        Of(*gm),
        (Snapshot{
            .state = PS::PAUSING, .prev = PS::READY, .paused = true, .stage = 6, .scale = 0.0f}));
    gm->DelayedResume();
    Frames(1);
    // Both steps in one journal: the pause gives the first two calls, the resume the rest. Unlike
    // a resume into PLAYING, it neither clears the aim nor restores a velocity, since the frog is
    // put back at its start.
    EXPECT_EQ(Calls(),
              "ShowUI(2) StoreFrogVelocity ResetParentOfMoon ActivateStartingPoint(1,0) "
              "PlayMoonAnim(5) InitializeBackground(0) SetFrogActive(1) "
              "ToggleFrogAppearance(1) " +
                  RESET_CALLS + " ShowUI(1)");
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY, .stage = 6}));
    EXPECT_EQ(gm->BGIdx(), 1);
}

TEST_F(GameManagerTest, ResumeWithoutAPauseIsIgnored) {
    GameManager* gm = Create();
    Frames(1);
    gm->SetState(PS::READY);
    Calls();
    gm->DelayedResume();
    // Two frames, as many as a real resume needs for its state and then its velocity, so a late
    // effect would show.
    Frames(2);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY}));
}

TEST_F(GameManagerTest, SetStateByIdxIgnoresEverythingButZeroToFive) {
    GameManager* gm = Create();
    Frames(1);
    gm->SetState(PS::READY);
    Calls();
    const Snapshot before = Of(*gm);
    // 6 and 7 lie just past the last valid index; the extremes of int catch arithmetic that would
    // overflow or wrap into the range.
    for (int i : {6, 7, -1, 100, INT_MIN, INT_MAX}) {
        gm->SetStateByIdx(i);
        EXPECT_EQ(Of(*gm), before) << "index " << i;
        EXPECT_EQ(Calls(), "") << "index " << i;
    }
    // In range, the value reaches SetState unchanged.
    gm->SetStateByIdx(2);
    EXPECT_EQ(Of(*gm).state, PS::PLAYING);
    gm->SetStateByIdx(4);
    EXPECT_EQ(Of(*gm).state, PS::GAMEOVER);
}

TEST_F(GameManagerTest, FrogIsControllableOnlyInPlayWithOneFingerAtMost) {
    GameManager* gm = Create();
    Frames(1);
    gm->SetState(PS::READY);
    // The first two rows are the allowed ones. Each later row changes one thing from them, so a
    // failure points at the condition that was not honoured.
    struct Case {
        const char* what;
        bool paused, stageClear, gameOver, ready;
        int fingers;
        bool expected;
    } cases[] = {
        {"no finger", false, false, false, true, 0, true},
        {"one finger", false, false, false, true, 1, true},
        {"two fingers", false, false, false, true, 2, false},
        {"three fingers", false, false, false, true, 3, false},
        {"paused", true, false, false, true, 1, false},
        {"stage cleared", false, true, false, true, 1, false},
        {"game over", false, false, true, true, 1, false},
        {"not ready", false, false, false, false, 0, false},
    };
    // The flags are written straight into the manager, and no frame runs in between that could
    // change them. The state stays READY throughout: the answer depends on these four flags and
    // the finger count.
    for (const Case& c : cases) {
        engine::Input::Reset();
        // Passes the finger count through the input events, after a reset that removes the count
        // of the previous case.
        engine::Input::BeginFrame({engine::InputEvent::Fingers(c.fingers)});
        gm->isPaused = c.paused;
        gm->isStageClear = c.stageClear;
        gm->isGameOver = c.gameOver;
        gm->isReady = c.ready;
        EXPECT_EQ(gm->IsFrogControllable(), c.expected) << c.what;
    }
}

TEST_F(GameManagerTest, BackgroundSetFollowsTheStageInBandsOfFive) {
    // Twelve sets of five stages cover 1 to 60, and then the sequence wraps: 56 gives 55 / 5 = 11,
    // and 61 gives 60 / 5 = 12, which is set 0 again. Stage 0, which no band contains, also gets
    // set 0.
    const struct {
        int stage, set;
    } cases[] = {{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {56, 11}, {60, 11}, {61, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::BackgroundSetIndex(c.stage), c.set) << "stage " << c.stage;

    // Entering READY recomputes it for the current stage.
    GameManager* gm = Create(/*loadedStage=*/56);
    EXPECT_EQ(gm->BGIdx(), 11);
    Frames(1);
    gm->SetState(PS::READY);
    gm->FrogFirstFire();
    gm->SetState(PS::STAGECLEAR);
    // The clear before the loop makes the stage 57, and each of the five passes adds one, ending
    // at 62. The index then is 61 / 5 = 12, wrapped to 0.
    for (int i = 0; i < 5; ++i) {
        gm->SetState(PS::READY);
        gm->FrogFirstFire();
        gm->SetState(PS::STAGECLEAR);
    }
    gm->SetState(PS::READY);
    EXPECT_EQ(gm->CurrStage(), 62);
    EXPECT_EQ(gm->BGIdx(), 0);
}

TEST_F(GameManagerTest, PatternDesignModeSkipsScreensMoonAndPlatform) {
    GameManager* gm = Create(/*loadedStage=*/1, /*levelEditMode=*/true);
    Frames(1);
    Calls();
    gm->SetState(PS::READY);
    // Only the frog and the reset of the attempt remain of the usual entry; the other pieces need
    // not exist in the scene where patterns are designed.
    EXPECT_EQ(Calls(), "SetFrogActive(1) ToggleFrogAppearance(1) " + RESET_CALLS);
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY}));
    gm->SetState(PS::DEFAULT);
    // Going home shows no screen and plays no moon animation, but the background toggle and the
    // moon's parent reset still happen.
    EXPECT_EQ(Calls(), RESET_CALLS + " ToggleBackground(0,3) ResetParentOfMoon");
}

TEST_F(GameManagerTest, MissingSceneObjectsDoNotStopTheFlow) {
    // A bare controller: no hooks and no references.
    engine::GameObject* object = engine::GameObject::Create("Bare");
    // The object is already active, so the controller is created on this line with every field
    // still null.
    GameManager* gm = object->AddComponent<GameManager>();
    Frames(1);
    gm->SetState(PS::READY);
    gm->FrogFirstFire();
    gm->SetState(PS::PAUSING);
    gm->DelayedResume();
    // Enough for the whole resume, whose second frame would restore the velocity of a frog that is
    // not there.
    Frames(2);
    gm->SetState(PS::GAMEOVER);
    gm->SetState(PS::DEFAULT);
    // Only the moon or a revival gives control back after a game over.
    EXPECT_EQ(Of(*gm), (Snapshot{.ready = false}));
    EXPECT_FALSE(gm->IsMoonPlayingLobbyIdle());
    // With no particle to watch, the effect counts as over, so code waiting for its end would not
    // wait forever.
    EXPECT_TRUE(gm->IsDieParticleEnd());
    EXPECT_EQ(gm->GoalLine(), nullptr);
    EXPECT_EQ(gm->SoundEffect(SoundType::GAME_OVER), nullptr);
}

// A parse failure is reported with its message, but the test goes on and gets a null controller.
std::shared_ptr<engine::AnimatorController> ParseController(const char* json) {
    std::string error;
    auto controller = engine::ParseAnimatorController(json, "test", "controller", error);
    EXPECT_TRUE(controller) << error;
    return controller;
}

// A clip without curves moves nothing; it only lets a state have a length and pass through time.
std::shared_ptr<engine::AnimationClip> OneSecondClip(const std::string& name) {
    std::string error;
    auto clip = engine::ParseAnimationClip(R"({"loop": true, "length": 1, "curves": []})", "test",
                                           name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

TEST_F(GameManagerTest, MainMenuStartsAndTheMoonsLobbyIdleIsRead) {
    engine::AnimationModule animation;
    // Has to be added before the first frame, since that frame is expected to carry the main
    // menu's trigger into its "main" state.
    fixture.runtime.AddModule(animation);
    // Both controllers below refer to this clip by name, so it goes into the library first.
    engine::AnimationLibrary::Global().AddClip(OneSecondClip("still"));
    GameManager* gm = Create();
    gm->UIAnim->SetController(ParseController(R"({"defaultState": "off",
        "parameters": [{"name": "main_on", "type": "trigger"}],
        "states": [{"name": "off", "clip": "still"}, {"name": "main", "clip": "still"}],
        "transitions": [{"from": "any", "to": "main", "conditions": [{"parameter": "main_on"}]}]})"));
    engine::GameObject* moonObject = engine::GameObject::Create("Moon");
    // Set after the controller's creation, which works because the hook hands out the current
    // pointer each time it is asked.
    recorder->moonAnimator = moonObject->AddComponent<engine::Animator>();
    recorder->moonAnimator->SetController(ParseController(R"({"defaultState": "lobby_idle",
        "parameters": [{"name": "grow", "type": "trigger"}],
        "states": [{"name": "lobby_idle", "clip": "still"}, {"name": "grow", "clip": "still"}],
        "transitions": [{"from": "any", "to": "grow", "conditions": [{"parameter": "grow"}]}]})"));

    // Entered but not yet played: the fader must not take it for the lobby yet.
    EXPECT_FALSE(gm->IsMoonPlayingLobbyIdle());
    Frames(1);
    EXPECT_TRUE(gm->UIAnim->GetCurrentAnimatorStateInfo(0).IsName("main"));
    EXPECT_TRUE(gm->IsMoonPlayingLobbyIdle());
    // The transition starts from any state, so a single frame is enough to leave the lobby idle.
    recorder->moonAnimator->SetTrigger("grow");
    Frames(1);
    EXPECT_FALSE(gm->IsMoonPlayingLobbyIdle());
    // The module is local and the library global: the first must be out of the runtime before this
    // scope ends, and the second emptied for the tests that follow. The test uses EXPECT
    // throughout, since a failing ASSERT would return before these lines.
    fixture.runtime.RemoveModule(animation);
    engine::AnimationLibrary::Global().Clear();
}

}  // namespace
