// The game controller on the shipped game scene, through the real frame loop: creation, the
// play-state machine with the state of every piece it drives (frog, camera, moon, platform,
// background, screens) after each transition, time scale and fixed step, pause and resume, and
// the guards against misplaced requests. A bare controller without any scene shows the flow
// going on when pieces are missing.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ToggleObjects.h"
#include "game/data/PlayerData.h"
#include "game/data/PlayerDataStore.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/player/CameraFollow.h"
#include "game/stage/LevelEditor.h"
#include "tests/engine/core/Probe.h"
#include "tests/game/support/ShippedGame.h"

namespace {

using PS = PlayerState;

// The manager's whole observable state, compared in one go after every transition.
struct Snapshot {
    PS state = PS::DEFAULT;
    PS prev = PS::NONE;
    bool launched = false, ready = true, stageClear = false, restart = false, gameOver = false;
    bool paused = false, slow = false;
    int stage = 1;
    float scale = 1.0f, fixed = 0.02f;

    bool operator==(const Snapshot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
    return out << "{state " << static_cast<int>(s.state) << " prev " << static_cast<int>(s.prev)
               << " launched " << s.launched << " ready " << s.ready << " stageClear "
               << s.stageClear << " restart " << s.restart << " gameOver " << s.gameOver
               << " paused " << s.paused << " slow " << s.slow << " stage " << s.stage << " scale "
               << s.scale << " fixed " << s.fixed << "}";
}

class GameManagerTest : public gametest::ShippedGameTest {
protected:
    // The game opened with a save at `stage`, its first frames run.
    void OpenAt(int stage) {
        ASSERT_TRUE(
            ::SavePlayerData(SavePath(engine::DataFolder()), CreateSavingObject(0, stage, {})));
        Open();
    }

    Snapshot Of(const GameManager& g) const {
        return {g._playerState,
                g.prevState,
                g.isLaunched,
                g.isReady,
                g.isStageClear,
                g.isRestartFromDeathPoint,
                g.isGameOver,
                g.isPaused,
                g.isSlowMotion,
                g.currStage,
                engine::Time::timeScale,
                engine::Time::fixedDeltaTime};
    }

    // What the pieces the controller drives show now, after a frame for their animators to take
    // the triggers: one line, compared with what each transition must leave.
    std::string Pieces() {
        Frames(1);
        const Frog& frog = TheFrog();
        bool shown = true;
        for (const engine::Ref<engine::Renderer>& r : frog.frogRenderer)
            shown = shown && r.Get() && r.Get()->Enabled();
        const bool frogAtStart = glm::distance(frog.transform->Position(), Frog::INIT_POS) < 1e-3f;
        const CameraFollow& camera = *gm->cam.Get();
        const bool cameraAtStart =
            glm::distance(camera.transform->Position(), camera.initPos) < 1e-3f;
        const Moon& moon = TheMoon();
        const auto* platform = gm->toggle.Get();
        const BackgroundScrollDown& background = *gm->bgScroll.Get();
        int decorations = 0;
        for (const engine::Ref<engine::GameObject>& d : background.scrollObjectsByType)
            decorations += d.Get() && d.Get()->ActiveSelf();
        std::string out = std::string("frog ") + (frog.gameObject->ActiveSelf() ? "" : "off ") +
                          (frogAtStart ? "at start" : "away") + (shown ? " shown" : " hidden");
        out += std::string(", camera ") + (cameraAtStart ? "at start" : "away");
        out += ", moon " + std::string(moon.anim.Get()->GetCurrentAnimatorStateInfo(0).name) +
               (moon.transform->Parent() ? " on the camera" : " at rest");
        out +=
            ", platform " + std::string(platform->anim.Get()->GetCurrentAnimatorStateInfo(0).name);
        out += std::string(", background ") + (background.isOn ? "on" : "off") + " with " +
               std::to_string(decorations) + " plants";
        out += ", screen " + std::string(UIStateName(gm->CurrUIState()));
        return out;
    }
    int RewardedLoads() {
        auto* ads = dynamic_cast<engine::ScriptedAdProvider*>(&engine::Services::Ads());
        return ads ? ads->rewardedLoads : -1;
    }
};

TEST_F(GameManagerTest, CreationRegistersOnceAndShowsTheLoadedStage) {
    OpenAt(27);
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(gm->CurrStage(), 27);
    EXPECT_EQ(gm->BGIdx(), 5);
    EXPECT_EQ(gm->mainMenuStageText.Get()->GetText(), "27/30");
    EXPECT_FLOAT_EQ(gm->mainMenuStageProgress.Get()->FillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(gm->screenHeightHalf, 9.6f);
    EXPECT_FLOAT_EQ(gm->screenWidthHalf, 5.4f);
    EXPECT_EQ(gm->gameObject->GetScene(), &Scene().Runtime().PersistentScene());
    // First active: normal time, the rewarded advertisement asked for, no state change.
    EXPECT_GE(RewardedLoads(), 1);
    EXPECT_EQ(Of(*gm), (Snapshot{.stage = 27}));
    EXPECT_EQ(gm->CurrUIState(), UIState::MAINMENU);
    EXPECT_TRUE(gm->UIAnim.Get()->GetCurrentAnimatorStateInfo(0).IsName("main_on"));

    // A second copy removes its own object and leaves the first registered and untouched.
    engine::GameObject* copyObject = engine::GameObject::Create("Copy");
    engine::Ref<engine::GameObject> copy = copyObject;
    copyObject->AddComponent<GameManager>();
    Frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameManager::Instance(), gm);
}

TEST_F(GameManagerTest, StateTableWholeRoundOfOneStage) {
    Open();
    const std::string lobby =
        "frog at start hidden, camera at start, moon lobby_idle at rest, platform idle, "
        "background off with 0 plants, screen MAINMENU";
    EXPECT_EQ(Pieces(), lobby);
    changes.clear();

    // PLAYING asked for in the lobby only shows the main menu.
    gm->SetState(PS::PLAYING);
    EXPECT_EQ(Of(*gm), Snapshot{});
    EXPECT_EQ(Pieces(), lobby);

    // Lobby → READY: the egg pops up on the platform, the plants come, the frog waits hidden.
    gm->SetStateByIdx(1);
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY}));
    EXPECT_EQ(Pieces(),
              "frog at start hidden, camera at start, moon egg_idle at rest, platform scaledown, "
              "background on with 2 plants, screen INGAME");
    EXPECT_TRUE(gm->playObj.Get()->ActiveSelf());
    EXPECT_FLOAT_EQ(gm->scrollDestPos_Y, gm->GoalLine()->Position().y + 20.0f);
    EXPECT_EQ(gm->stageText.Get()->GetText(), "STAGE 1");

    // First launch: PLAYING, the progress bar runs.
    gm->FrogFirstFire();
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::PLAYING, .launched = true}));
    TheFrog().transform->SetPosition({0.0f, gm->GoalLine()->Position().y * 0.5f, 0.0f});
    Frames(3);
    EXPECT_NEAR(gm->StageProgress(), 0.5f, 0.02f);
    EXPECT_NEAR(gm->progressBar[0].Get()->FillAmount(), 0.5f, 0.02f);

    // The goal: the stage number goes up and is saved before anything else happens.
    gm->SetStateByIdx(5);
    EXPECT_EQ(gm->CurrStage(), 2);
    std::string error;
    EXPECT_EQ(ReadPlayerDataFile(SavePath(engine::DataFolder()), error)->currStage, 2);
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::STAGECLEAR,
                                 .launched = true,
                                 .ready = false,
                                 .stageClear = true,
                                 .stage = 2,
                                 .scale = 0.25f,
                                 .fixed = 0.005f}));
    EXPECT_FALSE(TheFrog().pointer.Get()->ActiveSelf());
    // (No throw from the pad here: the egg never burst, and the frog never showed.)
    EXPECT_EQ(Pieces(),
              "frog away hidden, camera away, moon egg_idle at rest, platform scaleup, "
              "background on with 2 plants, screen STAGECLEAR");

    // The moon's ending: READY for the next stage, coming down from the cleared one (the moon
    // itself sends the platform down; its clips give control back, not the state).
    gm->SetStateByIdx(1);
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY, .ready = false, .stage = 2}));
    EXPECT_EQ(Pieces(),
              "frog at start hidden, camera at start, moon egg_idle at rest, platform scaleup, "
              "background on with 2 plants, screen INGAME");
    EXPECT_EQ(gm->stageText.Get()->GetText(), "STAGE 2");

    // Home.
    gm->SetStateByIdx(0);
    EXPECT_EQ(Of(*gm), (Snapshot{.ready = false, .stage = 2}));
    EXPECT_FALSE(gm->playObj.Get()->ActiveSelf());
    EXPECT_EQ(Pieces(),
              "frog at start hidden, camera at start, moon lobby_idle at rest, platform scaleup, "
              "background off with 0 plants, screen MAINMENU");

    std::vector<std::string> states;
    for (const std::string& line : changes)
        if (line.rfind("state ", 0) == 0 || line.rfind("stage ", 0) == 0) states.push_back(line);
    EXPECT_EQ(states, (std::vector<std::string>{"state READY", "state PLAYING", "state STAGECLEAR",
                                                "stage 2", "state READY", "state DEFAULT"}));
}

TEST_F(GameManagerTest, GameOverOnceThenReviveAtSlowMotion) {
    Open();
    gm->SetState(PS::READY);
    gm->FrogFirstFire();
    gm->ToggleSlowMotion();  // dies while aiming
    const glm::vec3 deathPoint{1.5f, 42.0f, 0.0f};
    TheFrog().transform->SetPosition(deathPoint);
    Frames(1);

    gm->SetState(PS::GAMEOVER);
    EXPECT_EQ(
        Of(*gm),
        (Snapshot{.state = PS::GAMEOVER, .launched = true, .ready = false, .gameOver = true}));
    EXPECT_FALSE(gm->pauseButton.Get()->Interactable());
    EXPECT_TRUE(gm->dieParticle.Get()->ActiveSelf());
    EXPECT_LT(glm::distance(gm->dieParticle.Get()->transform->Position(), deathPoint), 0.1f);
    EXPECT_FALSE(gm->IsDieParticleEnd());
    EXPECT_EQ(gm->CurrUIState(), UIState::GAMEOVER);
    Frames(2);

    // A second deadly contact changes nothing.
    gm->SetState(PS::GAMEOVER);
    EXPECT_EQ(Of(*gm).gameOver, true);

    // Revival: the frog comes back slowed down, without counting as aiming.
    gm->isRestartFromDeathPoint = true;
    gm->SetReady();  // the revival gives control back
    gm->SetState(PS::PLAYING);
    EXPECT_EQ(Of(*gm),
              (Snapshot{.state = PS::PLAYING, .launched = true, .scale = 0.05f, .fixed = 0.001f}));
    EXPECT_FALSE(gm->dieParticle.Get()->ActiveSelf());
    EXPECT_TRUE(gm->IsDieParticleEnd());
    EXPECT_TRUE(TheFrog().gameObject->ActiveSelf());
    EXPECT_TRUE(TheFrog().pointer.Get()->ActiveSelf());

    // The next press keeps 0.05 and turns aiming on; the release returns to normal time.
    gm->ToggleSlowMotion();
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::PLAYING,
                                 .launched = true,
                                 .slow = true,
                                 .scale = 0.05f,
                                 .fixed = 0.001f}));
    gm->ToggleSlowMotion();
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::PLAYING, .launched = true}));

    // Retry: the attempt is reset and the bars emptied.
    gm->progressBar[0].Get()->SetFillAmount(0.6f);
    gm->SetState(PS::READY);
    EXPECT_FLOAT_EQ(gm->progressBar[0].Get()->FillAmount(), 0.0f);
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY}));
}

TEST_F(GameManagerTest, TimeScaleAndFixedStepInEverySituation) {
    Open();
    gm->SetState(PS::READY);
    gm->FrogFirstFire();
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
        c.enter();
        EXPECT_FLOAT_EQ(engine::Time::timeScale, c.scale) << c.situation;
        EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, c.fixed) << c.situation;
    }
}

TEST_F(GameManagerTest, PauseWhileAimingResumesInPlayAndRestoresVelocityAFrameLater) {
    Open();
    gm->SetState(PS::READY);
    gm->FrogFirstFire();
    auto* body = TheFrog().gameObject->GetComponent<engine::RigidBody2D>();
    body->SetSimulated(true);
    body->SetGravityScale(0.0f);  // a velocity that only the pause and resume change
    const glm::vec2 flight{2.0f, 7.0f};
    body->SetVelocity(flight);
    Frames(2);  // the frog reads its velocity on the physics step
    gm->ToggleSlowMotion();

    gm->SetStateByIdx(3);
    const Snapshot paused{.state = PS::PAUSING,
                          .prev = PS::PLAYING,
                          .launched = true,
                          .paused = true,
                          .scale = 0.0f,
                          .fixed = 0.001f};
    EXPECT_EQ(Of(*gm), paused);
    EXPECT_EQ(gm->CurrUIState(), UIState::PAUSE);
    EXPECT_FALSE(gm->IsFrogControllable());
    EXPECT_NEAR(TheFrog().prevVel.y, flight.y, 1e-3f);
    body->SetVelocity({0.0f, 0.0f});  // lost while paused

    // A second pause does not forget where to return to.
    gm->SetState(PS::PAUSING);
    EXPECT_EQ(Of(*gm), paused);
    Frames(3);  // nothing moves while paused

    gm->DelayedResume();
    gm->DelayedResume();  // a double tap is one resume
    EXPECT_EQ(Of(*gm), paused);
    Frames(1);
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::PLAYING, .launched = true}));
    EXPECT_EQ(gm->CurrUIState(), UIState::INGAME);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-4f) << "the velocity comes back a frame later";
    Frames(1);
    EXPECT_NEAR(body->Velocity().x, flight.x, 1e-3f);
    EXPECT_NEAR(body->Velocity().y, flight.y, 1e-3f);
    EXPECT_TRUE(gm->IsFrogControllable());
}

TEST_F(GameManagerTest, PauseInReadyRunsTheReadyEntryAgainForTheSameStage) {
    OpenAt(6);
    gm->SetState(PS::READY);
    Frames(1);
    const std::vector<engine::Ref<engine::GameObject>> built = gm->patterns_Instant;
    gm->cam.Get()->transform->SetPosition({0.0f, 30.0f, -10.0f});  // as if it had moved

    gm->SetState(PS::PAUSING);
    EXPECT_EQ(
        Of(*gm),
        (Snapshot{
            .state = PS::PAUSING, .prev = PS::READY, .paused = true, .stage = 6, .scale = 0.0f}));
    gm->DelayedResume();
    EXPECT_EQ(Pieces(),
              "frog at start hidden, camera at start, moon egg_idle at rest, platform scaledown, "
              "background on with 2 plants, screen INGAME");
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY, .stage = 6}));
    EXPECT_EQ(gm->BGIdx(), 1);
    EXPECT_EQ(gm->patterns_Instant, built) << "nothing rebuilt for the same stage";
}

TEST_F(GameManagerTest, ResumeWithoutAPauseIsIgnored) {
    Open();
    gm->SetState(PS::READY);
    gm->DelayedResume();
    Frames(2);
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY}));
}

TEST_F(GameManagerTest, SetStateByIdxIgnoresEverythingButZeroToFive) {
    Open();
    gm->SetState(PS::READY);
    const Snapshot before = Of(*gm);
    for (int i : {6, 7, -1, 100, INT_MIN, INT_MAX}) {
        gm->SetStateByIdx(i);
        EXPECT_EQ(Of(*gm), before) << "index " << i;
    }
    // In range, the value reaches SetState unchanged.
    gm->SetStateByIdx(2);
    EXPECT_EQ(Of(*gm).state, PS::PLAYING);
    gm->SetStateByIdx(4);
    EXPECT_EQ(Of(*gm).state, PS::GAMEOVER);
}

TEST_F(GameManagerTest, FrogIsControllableOnlyInPlayWithOneFingerAtMost) {
    Open();
    gm->SetState(PS::READY);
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
    for (const Case& c : cases) {
        engine::Input::Reset();
        engine::Input::BeginFrame({engine::InputEvent::Fingers(c.fingers)});
        gm->isPaused = c.paused;
        gm->isStageClear = c.stageClear;
        gm->isGameOver = c.gameOver;
        gm->isReady = c.ready;
        EXPECT_EQ(gm->IsFrogControllable(), c.expected) << c.what;
    }
}

TEST_F(GameManagerTest, BackgroundSetFollowsTheStageInBandsOfFive) {
    const struct {
        int stage, set;
    } cases[] = {{1, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {56, 11}, {60, 11}, {61, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::BackgroundSetIndex(c.stage), c.set) << "stage " << c.stage;

    // Entering READY recomputes it for the current stage.
    OpenAt(56);
    EXPECT_EQ(gm->BGIdx(), 11);
    for (int i = 0; i < 6; ++i) {
        gm->SetState(PS::READY);
        gm->FrogFirstFire();
        gm->SetState(PS::STAGECLEAR);
    }
    gm->SetState(PS::READY);
    EXPECT_EQ(gm->CurrStage(), 62);
    EXPECT_EQ(gm->BGIdx(), 0);
}

TEST_F(GameManagerTest, PatternDesignModeSkipsScreensMoonAndPlatform) {
    Open();
    gm->levelEditor.Get()->levelEditMode = true;
    const std::string lobby = Pieces();
    gm->SetState(PS::READY);
    EXPECT_EQ(Of(*gm), (Snapshot{.state = PS::READY}));
    // Nothing of the stage's staging: the lobby's moon, platform, background and screen stay.
    EXPECT_EQ(Pieces(), lobby);
    gm->SetState(PS::DEFAULT);
    EXPECT_EQ(Pieces(), lobby);
}

// A bare controller, no scene around it: every piece it drives is missing, each named once,
// and the flow still runs its course.
TEST(BareGameManager, MissingSceneObjectsDoNotStopTheFlow) {
    enginetest::RuntimeFixture fixture;
    engine::GameObject* object = engine::GameObject::Create("Bare");
    GameManager* gm = object->AddComponent<GameManager>();
    fixture.Frames(1);
    gm->SetState(PS::READY);
    gm->FrogFirstFire();
    gm->SetState(PS::PAUSING);
    gm->DelayedResume();
    fixture.Frames(2);
    gm->SetState(PS::GAMEOVER);
    gm->SetState(PS::DEFAULT);
    EXPECT_EQ(gm->_playerState, PS::DEFAULT);
    // Only the moon or a revival gives control back after a game over.
    EXPECT_FALSE(gm->isReady);
    EXPECT_FALSE(gm->IsMoonPlayingLobbyIdle());
    EXPECT_TRUE(gm->IsDieParticleEnd());
    EXPECT_EQ(gm->GoalLine(), nullptr);
    EXPECT_EQ(gm->SoundEffect(SoundType::GAME_OVER), nullptr);
}

TEST_F(GameManagerTest, TheMoonsLobbyIdleIsReadOnceItPlays) {
    Open();
    EXPECT_TRUE(gm->IsMoonPlayingLobbyIdle());
    TheMoon().PlayAnim(MoonAnimation::GROW);
    Frames(1);
    EXPECT_FALSE(gm->IsMoonPlayingLobbyIdle());
    // Entered but not yet played: the fader must not take it for the lobby yet.
    TheMoon().PlayAnim(MoonAnimation::MOON_LOBBY_IDLE);
    TheMoon().anim.Get()->Play("lobby_idle", 0.0f);
    EXPECT_FALSE(gm->IsMoonPlayingLobbyIdle());
    Frames(1);
    EXPECT_TRUE(gm->IsMoonPlayingLobbyIdle());
}

}  // namespace
