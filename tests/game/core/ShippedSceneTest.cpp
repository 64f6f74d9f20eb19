// The game as it ships: the real game scene, played through taps and throws, for what only the
// scene's own data decides (starting states, where components sit, what references point to).
// Each case names what a player met when the scene had it wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenBlur.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Fader.h"
#include "game/core/Moon.h"
#include "game/core/SoundManager.h"
#include "game/obstacles/MovingObstacle.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "game/player/ObjectPoolManager.h"
#include "tests/game/support/ShippedGame.h"

namespace {

class ShippedSceneTest : public gametest::ShippedGameTest {};
using namespace gametest::paths;
constexpr int SECOND = gametest::ShippedGameTest::SECOND;

// The moon's trigger used to start switched on: a frog that flew through the moon during play
// was swallowed there (the cleared texts up at once, Continue usable in play), and a first clear
// whose throw had never crossed the moon found the trigger switched off by the grow clip: the
// frog was never swallowed and Continue never came. Now the view stays hidden until the ending
// fades it in, and an impatient player's taps before that change nothing.
TEST_F(ShippedSceneTest, TheFirstClearEndsInTheNextStageWhateverTheThrowAndTheTaps) {
    Open();
    EXPECT_FALSE(TheMoon().coll.Get()->Enabled()) << "the moon swallows nothing in the lobby";
    PlayFromTheLobby();
    ThrowIntoPlay();

    // Through the moon's disc in play: nothing happens.
    Frog& frog = TheFrog();
    auto* body = frog.gameObject->GetComponent<engine::RigidBody2D>();
    for (int i = 0; i < 10; ++i) {
        frog.transform->SetPosition(TheMoon().transform->Position());
        body->SetVelocity({0.0f, 0.5f});
        Frames(1);
    }
    EXPECT_EQ(gm->_playerState, PlayerState::PLAYING);
    EXPECT_FALSE(Active(CLEARED_VIEW));
    EXPECT_EQ(ClearedTextsAlpha(), 0.0f);

    CrossTheGoal();
    EXPECT_EQ(gm->CurrStage(), 2);
    // Until the ending is done: texts hidden or fading, Continue not usable, and taps on its
    // place every few frames are ignored.
    for (int frames = 0; !ContinueUsable() && frames < 20 * SECOND; ++frames) {
        ASSERT_EQ(gm->_playerState, PlayerState::STAGECLEAR) << "after " << frames << " frames";
        if (!Active(CLEARED_VIEW)) {
            EXPECT_EQ(ClearedTextsAlpha(), 0.0f) << frames;
        }
        if (frames % 10 == 0) {
            Tap(CLEAR_CONTINUE);  // a press and a release: two frames
            ++frames;
        } else {
            Frames(1);
        }
    }
    ASSERT_TRUE(ContinueUsable()) << "Continue never became usable: the frog was not swallowed";
    EXPECT_EQ(ClearedTextsAlpha(), 1.0f);
    auto* number = TheMoon().clearedStageText.Get();
    EXPECT_EQ(number->GetText(), "1") << "the number of the stage just cleared";

    ASSERT_TRUE(Tap(CLEAR_CONTINUE));
    ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::READY; }, 10 * SECOND));
    EXPECT_EQ(gm->CurrStage(), 2);
    EXPECT_FALSE(Active(CLEARED_VIEW));
    ASSERT_TRUE(RunUntil([&] { return gm->IsFrogControllable(); }, 3 * SECOND))
        << "the frog never became controllable in stage 2";
    EXPECT_FALSE(TheMoon().coll.Get()->Enabled());
    ThrowIntoPlay();
}

// The background sat on a child of the camera, where the camera did not look for it: the
// layers rode up through every clear and snapped down at the next stage. Now they stay behind
// in the world while the camera rises, and rise back in with the next stage, sky masks and all
// staying with the view.
TEST_F(ShippedSceneTest, TheBackgroundStaysBehindInTheEndingAndRisesBackIn) {
    Open();
    auto* camera = engine::FindObjectOfType<CameraFollow>();
    ASSERT_NE(camera, nullptr);
    auto* background = camera->gameObject->GetComponent<BackgroundScrollDown>();
    ASSERT_NE(background, nullptr) << "the background belongs beside the camera's follow";
    PlayFromTheLobby();
    ThrowIntoPlay();
    CrossTheGoal();

    engine::Transform* plants = background->scrollObjects[0].Get();
    const float cameraAtClear = camera->transform->Position().y;
    ASSERT_TRUE(RunUntil([&] { return plants->Parent() == nullptr; }, 3 * SECOND))
        << "the layers were never left behind";
    const float plantsY = plants->Position().y;
    ASSERT_TRUE(RunUntil([&] { return camera->transform->Position().y > cameraAtClear + 49.0f; },
                         3 * SECOND));
    EXPECT_FLOAT_EQ(plants->Position().y, plantsY) << "the layers rode up with the camera";
    engine::GameObject* masks = Find("Main Camera/Background/GradientMasks");
    ASSERT_NE(masks, nullptr);
    EXPECT_EQ(masks->transform->Parent()->gameObject->name, "Background")
        << "the sky stays with the view";

    ASSERT_TRUE(RunUntil([&] { return ContinueUsable(); }, 10 * SECOND));
    Tap(CLEAR_CONTINUE);
    ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::READY; }, 10 * SECOND));
    EXPECT_EQ(plants->Parent(), camera->transform);
    EXPECT_LT(plants->LocalPosition().y, -1.0f) << "rising in from below";
    Frames(SECOND + 5);
    EXPECT_NEAR(plants->LocalPosition().y, 0.0f, 1e-4f) << "at rest once risen";
}

// The hint sat active in the scene, so the moon never showed and hid it: it stayed over play on
// every stage. Both hints show while the frog waits and go with the first throw.
TEST_F(ShippedSceneTest, HintsShowWhileTheFrogWaitsAndGoWithTheFirstThrow) {
    Open();
    const std::string tutorial = "Canvas/InGame/Hint", extra = "Canvas/InGame/HoldHint";
    PlayFromTheLobby();
    EXPECT_TRUE(Active(tutorial));
    EXPECT_TRUE(Active(extra));
    ThrowIntoPlay();
    Frames(1);
    EXPECT_FALSE(Active(tutorial));
    EXPECT_FALSE(Active(extra));

    // Past the tutorial stages only the extra hint comes.
    gm->currStage = Moon::TUTORIAL_STAGE_MAX + 1;
    gm->SetStateByIdx(static_cast<int>(PlayerState::GAMEOVER));
    Frames(3 * SECOND);
    gm->SetStateByIdx(static_cast<int>(PlayerState::READY));
    ASSERT_TRUE(RunUntil([&] { return gm->IsFrogControllable(); }, 3 * SECOND));
    EXPECT_FALSE(Active(tutorial));
    EXPECT_TRUE(Active(extra));
}

// The moon's glitter shows from the frog's fall until the next stage is ready.
TEST_F(ShippedSceneTest, TheMoonSparklesFromTheFrogsFallUntilTheNextStage) {
    Open();
    engine::GameObject* sparkles = TheMoon().moonParticle.Get();
    ASSERT_NE(sparkles, nullptr);
    EXPECT_FALSE(sparkles->ActiveSelf());
    PlayFromTheLobby();
    ThrowIntoPlay();
    CrossTheGoal();
    ASSERT_TRUE(RunUntil([&] { return sparkles->ActiveSelf(); }, 10 * SECOND));
    ASSERT_TRUE(RunUntil([&] { return ContinueUsable(); }, 10 * SECOND));
    EXPECT_TRUE(sparkles->ActiveSelf());
    Tap(CLEAR_CONTINUE);
    ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::READY; }, 10 * SECOND));
    Frames(5);
    EXPECT_FALSE(sparkles->ActiveSelf());
}

// Two moons of one kind stood in the sky during the ending: the background's own small moon
// reads as far away, smaller and dimmer than the moon that swallows the frog.
TEST_F(ShippedSceneTest, TheBackgroundMoonIsSmallerAndDimmerThanTheStagesMoon) {
    Open();
    const auto* far = Find("Main Camera/Background/BgMoon")->GetComponent<engine::SpriteRenderer>();
    const auto* near = Find("Moon/Disc")->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(far, nullptr);
    ASSERT_NE(near, nullptr);
    EXPECT_LT(far->GetBounds().Size().x, 0.5f * near->GetBounds().Size().x);
    EXPECT_LT(far->color.a, 0.75f * near->color.a);
}

// The music source had no clip and nothing started it.
TEST_F(ShippedSceneTest, MusicPlaysFromTheStartAndTheSoundSwitchMutesIt) {
    Open();
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    engine::AudioSource* music = sound->MusicSource.Get();
    ASSERT_NE(music, nullptr);
    EXPECT_NE(music->Clip(), nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(music->Loop());
    sound->ToggleAudio(false);
    EXPECT_TRUE(music->Mute());
    sound->ToggleAudio(true);
    EXPECT_FALSE(music->Mute());
    EXPECT_TRUE(music->IsPlaying());
}

// Templates were stored inactive, so a copy made on an empty pool was inactive: never shown,
// never stopped, never returned. Every pooled effect asked for beyond the pool shows and comes
// back.
TEST_F(ShippedSceneTest, EffectsBeyondThePoolShowAndComeBack) {
    Open();
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    Frames(2 * SECOND);  // every pool filled, a copy a frame
    for (const char* name :
         {"Frog_Fart_Effect", "Effect_Bounce", "Jump_Particle", "Effect_Getcoin"}) {
        SCOPED_TRACE(name);
        const ObjectPool& pool = pools->objectPoolList.find(name)->second;
        const std::size_t idle = pool.unusedList.Count();
        std::vector<engine::GameObject*> copies;
        for (std::size_t i = 0; i < idle + 2; ++i)
            copies.push_back(pools->Get(name));
        for (engine::GameObject* copy : copies) {
            ASSERT_NE(copy, nullptr);
            EXPECT_TRUE(copy->ActiveInHierarchy()) << copy->Path();
        }
        Frames(3 * SECOND);  // the bursts play out
        EXPECT_EQ(pool.unusedList.Count(), idle + 2) << "every copy came back";
    }
}

// The sweep ran only from Start, and going home switches the stage off: back in play on the
// kept stage, every sweeper stood still. It goes on, the way it was heading.
TEST_F(ShippedSceneTest, SweepersGoOnAfterHomeAndPlay) {
    trialPattern = "hard/hard_sweeper";
    Open();
    PlayFromTheLobby();
    MovingObstacle* sweeper = engine::FindObjectOfType<MovingObstacle>();
    ASSERT_NE(sweeper, nullptr) << "the pattern has a sweeper";
    const auto moves = [&] {
        const float x = sweeper->transform->Position().x;
        Frames(5);
        return std::abs(sweeper->transform->Position().x - x) > 0.1f;
    };
    EXPECT_TRUE(moves());

    Tap(PAUSE_BUTTON);
    Frames(5);
    Tap(PAUSE_HOME_BUTTON);
    ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::DEFAULT; }, 3 * SECOND));
    Frames(2 * SECOND);
    PlayFromTheLobby();
    ASSERT_EQ(engine::FindObjectOfType<MovingObstacle>(), sweeper) << "the stage was kept";
    EXPECT_TRUE(moves()) << "the sweeper stood still after Home and Play";
}

// The interface's own blur behind screen messages was not set.
TEST_F(ShippedSceneTest, ScreenMessagesSwitchTheInterfaceBlur) {
    Open();
    engine::ScreenBlur* blur = gm->UIcamBlur.Get();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->Enabled());
    gm->ShowScreenMessage(1);
    EXPECT_TRUE(blur->Enabled());
    gm->HideScreenMessage();
    EXPECT_FALSE(blur->Enabled());
}

// The camera never comes down and the walls only span the view: a frog that fell out of sight
// fell for ever, and only Pause and Home got out. It is lost below the view, as on any deadly
// piece.
TEST_F(ShippedSceneTest, AFrogThatFallsOutOfTheViewIsLost) {
    Open();
    PlayFromTheLobby();
    ThrowIntoPlay();
    Frog& frog = TheFrog();
    auto* body = frog.gameObject->GetComponent<engine::RigidBody2D>();
    // Off the side of the lily pad, falling.
    frog.transform->SetPosition({3.5f, 0.5f, 0.0f});
    body->SetVelocity({0.0f, -2.0f});
    ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::GAMEOVER; }, 3 * SECOND))
        << "the frog fell out of the view and on";
    const float viewBottom =
        engine::Camera::Main()->transform->Position().y - engine::Camera::Main()->orthographicSize;
    EXPECT_LT(frog.transform->Position().y, viewBottom) << "lost only once out of sight";
    EXPECT_GT(frog.transform->Position().y, viewBottom - 3.0f) << "and soon after";
}

// What the lobby draws, renderer by renderer: shown or not, and where (a renderer squashed to
// nothing draws nothing). The moon's own idle animation and the bubbles move by themselves
// and are left out (the ring light is not), and so are the pools' idle copies; the lily pad's
// slow bob is within the tolerance of the comparison.
struct Drawn {
    bool shown = false;
    glm::vec2 at{0.0f};
};
std::map<const engine::Renderer*, Drawn> LobbyPicture(engine::Runtime& runtime) {
    std::vector<engine::Renderer*> renderers;
    runtime.FindObjectsOfType(renderers, true);
    std::map<const engine::Renderer*, Drawn> picture;
    for (engine::Renderer* r : renderers) {
        const std::string path = r->gameObject->Path();
        const bool moonsOwn = path.rfind("Moon", 0) == 0 && path != "Moon/RingLight";
        if (moonsOwn || path.rfind("Bubbles", 0) == 0 || path.rfind("GameManager/", 0) == 0)
            continue;
        const glm::vec3 scale = r->transform->LossyScale();
        const bool shown = r->Enabled() && r->gameObject->ActiveInHierarchy() && scale.x != 0.0f &&
                           scale.y != 0.0f;
        picture[r] = {shown, shown ? glm::vec2(r->transform->Position()) : glm::vec2(0.0f)};
    }
    return picture;
}

// After a stage and Home the reeds and leaves were gone, the pond had sunk, the frog's pointer
// sat on the egg, and a ring light pulsed over it: the lobby after Home, from a climb or just
// after a retry's first throw, must be the lobby at start.
TEST_F(ShippedSceneTest, TheLobbyAfterHomeIsTheLobbyAtStart) {
    Open();
    const auto atStart = LobbyPicture(Scene().Runtime());
    for (const bool thrown : {false, true}) {
        SCOPED_TRACE(thrown ? "home from play" : "home right after a retry's first throw");
        PlayFromTheLobby();
        ThrowIntoPlay();
        // The climb sinks the layers; or a quick death, while the ring light still pulses.
        Frames(thrown ? 2 * SECOND : SECOND / 2);
        if (!thrown) {
            gm->SetStateByIdx(static_cast<int>(PlayerState::GAMEOVER));
            Frames(4 * SECOND);
            Tap(RETRY_BUTTON);
            Frames(SECOND);
            ASSERT_EQ(gm->_playerState, PlayerState::READY);
            ThrowIntoPlay();  // and at once to the pause, as a player called away does
        }
        Tap(PAUSE_BUTTON);
        Frames(5);
        Tap(PAUSE_HOME_BUTTON);
        ASSERT_TRUE(RunUntil([&] { return gm->_playerState == PlayerState::DEFAULT; }, 3 * SECOND));
        // The moon's ring light does not pulse over the lobby's egg at any moment.
        const auto* ring = TheMoon().ringLight.Get()->GetComponent<engine::SpriteRenderer>();
        for (int i = 0; i < 4 * SECOND; ++i) {  // two whole pulses with their pauses
            Frames(1);
            const bool drawn = ring->gameObject->ActiveInHierarchy() && ring->color.a > 0.02f &&
                               ring->transform->LossyScale().x > 0.0f;
            ASSERT_FALSE(drawn) << "a ring light pulses in the lobby, " << i << " frames on";
        }
        const auto afterHome = LobbyPicture(Scene().Runtime());
        for (const auto& [renderer, seen] : atStart) {
            const std::string path = renderer->gameObject->Path();
            const auto it = afterHome.find(renderer);
            ASSERT_NE(it, afterHome.end()) << path;
            EXPECT_EQ(it->second.shown, seen.shown) << path;
            EXPECT_LT(glm::distance(it->second.at, seen.at), 0.05f)
                << path << " from " << seen.at.x << " " << seen.at.y << " to " << it->second.at.x
                << " " << it->second.at.y;
        }
    }
}

}  // namespace
