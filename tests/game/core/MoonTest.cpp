// The moon, the goal line, the starting platform and the ring light through the real frame loop,
// with the moon's and the platform's real clips and the physics world delivering the contacts.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/ScriptedAdProvider.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GoalLine.h"
#include "game/core/Moon.h"
#include "game/core/RingLight.h"
#include "game/core/ToggleObjects.h"
#include "game/player/Frog.h"
#include "game/services/ExternalFunctions.h"
#include "tests/engine/core/Probe.h"
#include "tests/game/support/FrogRig.h"
#include "tests/game/support/RealClips.h"

namespace {

// Makes a named object under the parent and returns it, so BuildMoon and BuildPlatform can hang
// further parts below it or switch it off in the same statement.
engine::GameObject* Child(const std::string& name, engine::Transform* parent, bool sprite = true) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    if (sprite) object->AddComponent<engine::SpriteRenderer>();
    return object;
}

// Stands in for anything that can touch a trigger: a small circle on a dynamic body, told apart by
// its tag. Gravity is off so that the body stays where it was put and overlaps the trigger there,
// instead of falling away during the frames a test waits for the contact.
engine::GameObject* Body(const std::string& name, const std::string& tag, glm::vec2 at) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->tag = tag;
    object->transform->SetPosition({at.x, at.y, 0.0f});
    auto* body = object->AddComponent<engine::RigidBody2D>();
    body->SetGravityScale(0.0f);
    object->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    return object;
}

// Builds a small scene around one GameManager, one moon and one platform, then lets the engine's
// own frame loop run it. Tests set a state or fire an animation, advance a number of frames, and
// compare three things: the fields and objects the game code changed, the animator's current
// state, and the journal of clip events gathered since the last look. The pointers kept as members
// refer to parts of that scene so that tests can reach them directly.
class MoonTest : public testing::Test {
protected:
    MoonTest() {
        engine::RegisterRenderAnimation();
        // Has to come before BuildPlatform and BuildMoon, which look up the "platform" and "moon"
        // controllers by name in the global library.
        gametest::LoadRealClips();
        fixture.runtime.AddModule(animation);
        fixture.runtime.AddModule(physics);
        fixture.runtime.AddModule(services);
        // An interstitial at every request, on screen for a second of real time.
        auto ads = std::make_unique<engine::ScriptedAdProvider>();
        ads->endDelaySeconds = 1.0f;
        // Ownership passes to Services with the move on the next line, after which the local
        // pointer is empty. The plain pointer is taken first so that a test can still read the
        // provider's interstitialShows count.
        this->ads = ads.get();
        engine::Services::SetAds(std::move(ads));
        facade = engine::GameObject::Create("ExternalFunctions")
                     ->AddComponent<Velkra::ExternalFunctions>();
        facade->InterstitialWaitCount = 0;
        engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 8.0f;

        engine::GameObject* object = engine::GameObject::Create("GameManager");
        // The manager stays inactive while its goal line, platform and moon are being assigned,
        // and is switched on only after both build steps have filled them in.
        object->SetActive(false);
        gm = object->AddComponent<GameManager>();
        engine::GameObject* play = engine::GameObject::Create("Play");
        gm->playObj = play;
        gm->goalLine = engine::GameObject::Create("Goal", play->transform)->transform;
        gm->goalLine->SetPosition({0.0f, 100.0f, 0.0f});

        // The platform comes first because BuildMoon hands platformAnim to the moon; in the other
        // order the moon would get a null animator.
        BuildPlatform();
        BuildMoon();
        object->SetActive(true);
        // One frame lets the scene start up, and the journal is emptied afterwards so that a
        // test's first Calls() reports only what happened during the test itself.
        Frames(1);
        journal.clear();
    }
    // The modules are declared after the fixture and so are destroyed before it. Taking them out
    // of the runtime here, in the reverse of the order they were added, means it no longer refers
    // to them when they go. The animation library is global and would otherwise carry its clips
    // into the next test.
    ~MoonTest() override {
        fixture.runtime.RemoveModule(services);
        fixture.runtime.RemoveModule(physics);
        fixture.runtime.RemoveModule(animation);
        engine::AnimationLibrary::Global().Clear();
    }

    // The animator, the ToggleObjects component and the object it switches are all on the same
    // game object, so switching the platform off also switches off the object that carries its
    // animator.
    void BuildPlatform() {
        engine::GameObject* object = engine::GameObject::Create("Platform");
        object->transform->SetPosition({0.0f, 1.0f, 0.0f});
        engine::GameObject* pad = Child("Pad", object->transform);
        Child("Flower", pad->transform);
        Child("Ripple", object->transform)->SetActive(false);
        platformAnim = object->AddComponent<engine::Animator>();
        platformAnim->SetController(engine::AnimationLibrary::Global().FindController("platform"));
        platform = object->AddComponent<ToggleObjects>();
        platform->startingObj = object;
        platform->anim = platformAnim;
        gm->toggle = platform;
    }

    // Assembles the moon while its object is inactive: the parts and animator first, then the Moon
    // component with every reference it is given, and last the journal handlers. Only then is it
    // switched on, so the moon never runs with half of its fields set.
    void BuildMoon() {
        engine::GameObject* object = engine::GameObject::Create("Moon");
        object->SetActive(false);
        object->transform->SetPosition(Moon::initPos);
        Child("Glow", object->transform);
        engine::GameObject* disc = Child("Disc", object->transform);
        Child("Face", disc->transform);
        engine::GameObject* egg = Child("Egg", object->transform);
        Child("Shell", egg->transform);
        for (const char* name : {"ShellTop", "ShellBottom", "Pop"})
            Child(name, egg->transform)->SetActive(false);
        moonAnim = object->AddComponent<engine::Animator>();
        moonAnim->SetController(engine::AnimationLibrary::Global().FindController("moon"));
        collider = object->AddComponent<engine::CircleCollider2D>();
        collider->SetRadius(2.0f);
        collider->SetTrigger(true);
        // Off until the grow clip's ToggleCollider event switches it on, so nothing can be
        // swallowed before the moon is in place. The same event switches it off again in the fall
        // clip.
        collider->SetEnabled(false);

        moon = object->AddComponent<Moon>();
        moon->anim = moonAnim;
        moon->startingObjAnim = platformAnim;
        moonPoint = engine::GameObject::Create("MoonPoint")->transform;
        // Where the moon ends up after growing: it becomes a child of this point with a local
        // position of zero, which puts it at (0, 140) in the world.
        moonPoint->SetPosition({0.0f, 140.0f, 0.0f});
        moon->moonPoint = moonPoint;
        particle = engine::GameObject::Create("MoonParticle");
        particle->SetActive(false);
        moon->moonParticle = particle;
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        toggleUI = engine::GameObject::Create("StageCleared", canvas->transform);
        toggleUI->SetActive(false);
        clearedText = engine::GameObject::Create("Cleared", toggleUI->transform)
                          ->AddComponent<engine::Text>();
        labelText =
            engine::GameObject::Create("Label", toggleUI->transform)->AddComponent<engine::Text>();
        continueButton = engine::GameObject::Create("Continue", toggleUI->transform)
                             ->AddComponent<engine::Button>();
        continueButton->SetInteractable(true);  // the moon turns it off when it wakes
        moon->toggleUI = toggleUI;
        moon->clearedStageText = clearedText;
        // The stage number is in this list as well as in clearedStageText, and the ending test
        // expects it to fade in together with the label.
        moon->texts = {clearedText, labelText};
        moon->continueButton = continueButton;
        tutorial = engine::GameObject::Create("Tutorial", canvas->transform);
        tutorial->SetActive(false);
        additional = engine::GameObject::Create("Hint", canvas->transform);
        additional->SetActive(false);
        moon->tutorial = tutorial;
        moon->additionalUI = additional;
        ring = Child("RingLight", object->transform);
        ring->SetActive(false);
        ring->AddComponent<RingLight>();
        moon->ringLight = ring;

        // Every handler the clips call, written down after the moon's own ran.
        for (const char* name :
             {"SetReady", "ShowStartingUI", "RingLight", "SetParentOfMoon", "ToggleCollider",
              "ReadyForEndingScene", "CompleteEndingScene", "CallGC", "PlayStartingPointAnimation",
              "ResetPlayerState", "PlayDropSound", "PlayAnimByIdx"}) {
            // The handler keeps the name as a plain pointer, which is fine because it points to a
            // string literal that lasts for the whole program. Events arrive in the order the
            // clips fire them, and the tests compare that order.
            moonAnim->AddEventHandler(name, object, [this, name](const engine::AnimationEvent&) {
                journal.push_back(name);
            });
        }
        gm->moon = moon;
        object->SetActive(true);
    }

    void Frames(int n) { fixture.Frames(n); }
    // Counts 60 frames to the second and rounds up, so a wait is never shorter than asked: 0.85 s
    // becomes 51 frames.
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f))); }
    // Joins the recorded event names with commas and empties the journal. Reading therefore
    // consumes: each check covers only the events since the previous call, and an empty string
    // means that no listed event fired in between.
    std::string Calls() {
        std::string out;
        for (const auto& line : journal)
            out += (out.empty() ? "" : ", ") + line;
        journal.clear();
        return out;
    }
    // Looks at layer 0 only.
    bool MoonIn(const char* state) {
        return moonAnim->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    enginetest::RuntimeFixture fixture;
    engine::AnimationModule animation;
    engine::Physics2D physics{engine::Physics2D::Settings{}};
    GameManager* gm = nullptr;
    engine::ServicesModule services;
    engine::ScriptedAdProvider* ads = nullptr;
    Velkra::ExternalFunctions* facade = nullptr;
    Moon* moon = nullptr;
    engine::Animator* moonAnim = nullptr;
    engine::CircleCollider2D* collider = nullptr;
    engine::Transform* moonPoint = nullptr;
    engine::GameObject* particle = nullptr;
    engine::GameObject* toggleUI = nullptr;
    engine::Text* clearedText = nullptr;
    engine::Text* labelText = nullptr;
    engine::Button* continueButton = nullptr;
    engine::GameObject* tutorial = nullptr;
    engine::GameObject* additional = nullptr;
    engine::GameObject* ring = nullptr;
    ToggleObjects* platform = nullptr;
    engine::Animator* platformAnim = nullptr;
    // Names of the clip events in the order they fired, filled by the handlers from BuildMoon and
    // emptied by Calls().
    std::vector<std::string> journal;
};

// Follows one whole turn from stage 3 to the start of stage 4: egg, launch, clear, growth,
// swallowing, results, advertisement, dwindling and the egg again. Each part relies on the state
// the one before it left behind, so the waits and checks cannot be reordered.
TEST_F(MoonTest, StageClearEndingRunsThroughTheMoonsClipsInOrder) {
    gm->currStage = 3;
    gm->SetState(PlayerState::READY);
    gm->isReady = false;  // as after a game over: only the egg clip makes the frog controllable
    Seconds(1.2f);
    EXPECT_EQ(Calls(), "SetReady, ShowStartingUI, RingLight");
    EXPECT_TRUE(gm->isReady);
    EXPECT_TRUE(tutorial->ActiveSelf());
    EXPECT_TRUE(additional->ActiveSelf());
    EXPECT_TRUE(ring->ActiveSelf());

    gm->FrogFirstFire();
    moon->PlayAnim(MoonAnimation::EGG_EXPLOSION);
    Frames(2);
    EXPECT_FALSE(tutorial->ActiveSelf());  // hints last until the first launch
    EXPECT_FALSE(additional->ActiveSelf());

    // A second of ending slow motion; then the frog's clear motion and the camera's rise (not in
    // this scene) end in the grow trigger.
    gm->SetState(PlayerState::STAGECLEAR);
    EXPECT_EQ(gm->currStage, 4);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    moon->PlayAnim(MoonAnimation::GROW);
    Seconds(1.3f);
    EXPECT_EQ(Calls(), "SetParentOfMoon, ToggleCollider, ReadyForEndingScene");
    EXPECT_EQ(moon->transform->Parent(), moonPoint);
    // A local position of zero under moonPoint puts the moon's centre at (0, 140), the spot where
    // the pebble is dropped next.
    EXPECT_EQ(moon->transform->LocalPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(collider->Enabled());
    EXPECT_TRUE(gm->isEndingSceneReady);
    EXPECT_FALSE(ring->ActiveSelf());

    // Something other than the frog drifts into the moon: ignored.
    Body("Pebble", "Untagged", {0.0f, 140.0f});
    Frames(4);
    EXPECT_EQ(Calls(), "");
    EXPECT_FALSE(particle->ActiveSelf());

    // The frog, in its clear motion, flies in and is swallowed: hidden, its flight over.
    gametest::FrogRig rig = gametest::MakeFrogRig();
    // The frog's flight needs its target before StageClear() starts it.
    rig.frog->moonGrowPoint = moon->transform;
    rig.object->SetActive(true);
    rig.frog->StageClear();
    // Waits two seconds at most, so a frog that never arrives fails the checks below instead of
    // hanging the test. Stopping on the very frame the frog is hidden matters too: the moon is
    // then still in "frogfall" and CompleteEndingScene has not fired yet.
    for (int i = 0; i < 120 && rig.object->ActiveSelf(); ++i)
        Frames(1);
    EXPECT_EQ(Calls(), "ToggleCollider");
    EXPECT_FALSE(rig.object->ActiveSelf());
    EXPECT_FALSE(rig.frog->clearProcess.has_value());
    EXPECT_TRUE(MoonIn("frogfall"));
    EXPECT_TRUE(particle->ActiveSelf());
    EXPECT_FALSE(collider->Enabled());

    Seconds(0.9f);
    EXPECT_EQ(Calls(), "CompleteEndingScene");
    EXPECT_FALSE(gm->isEndingSceneReady);
    // currStage went from 3 to 4 when the state became STAGECLEAR, so the text has to show one
    // less than the manager's current number.
    EXPECT_EQ(clearedText->GetText(), "3");  // the stage just finished
    EXPECT_TRUE(toggleUI->ActiveSelf());
    // The texts have only begun to fade in. The button must stay unusable until they are fully
    // visible, which is checked 1.1 s later.
    EXPECT_LT(labelText->Alpha(), 0.5f);
    EXPECT_FALSE(continueButton->Interactable());
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(clearedText->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(labelText->Alpha(), 1.0f);
    EXPECT_TRUE(continueButton->Interactable());

    // Continue: the advertisement first, the dwindle only once it is over. Pressing again
    // while it runs changes nothing.
    moon->StartInterstitialAd();
    EXPECT_FALSE(continueButton->Interactable());
    Seconds(0.5f);
    moon->StartInterstitialAd();
    Seconds(0.4f);
    // 0.5 s and 0.4 s have passed, so the one-second advertisement is still on screen: the second
    // press has not requested another, and the moon is still waiting in "cleared".
    EXPECT_EQ(ads->interstitialShows, 1);
    EXPECT_TRUE(MoonIn("cleared"));
    EXPECT_TRUE(particle->ActiveSelf());
    // The first 0.2 s brings the total to 1.1 s, just past the end of the advertisement; the
    // remaining second is for the dwindle clip and its events.
    Seconds(0.2f + 1.0f);  // the advertisement ends after its second on screen
    EXPECT_EQ(Calls(), "CallGC, PlayStartingPointAnimation, ResetPlayerState");
    EXPECT_EQ(gm->_playerState, PlayerState::READY);
    EXPECT_TRUE(platformAnim->GetCurrentAnimatorStateInfo(0).IsName("transitionfromuptodown"));
    EXPECT_FALSE(toggleUI->ActiveSelf());
    EXPECT_FLOAT_EQ(clearedText->Alpha(), 0.0f);
    EXPECT_FALSE(continueButton->Interactable());
    // Growing had put the moon under moonPoint. It must be a root object again, or initPos would
    // be measured from that point and the moon would end up far too high.
    EXPECT_EQ(moon->transform->Parent(), nullptr);
    EXPECT_EQ(moon->transform->LocalPosition(), Moon::initPos);
    EXPECT_FALSE(gm->isReady);

    // The next egg clip follows without any call from the test and fires the same three events as
    // at the start, which closes the circle.
    Seconds(0.7f);
    EXPECT_EQ(Calls(), "SetReady, ShowStartingUI, RingLight");
    EXPECT_FALSE(particle->ActiveSelf());  // off once the next stage is ready
    EXPECT_TRUE(gm->isReady);
    EXPECT_TRUE(tutorial->ActiveSelf());
    EXPECT_TRUE(ring->ActiveSelf());
}

// Stages 10 and 11 sit on either side of the limit: the tutorial still shows at 10 and no longer
// at 11, while the additional hint shows at every stage tried. Each round ends with a launch and
// one frame, which must take both hints down before the next round.
TEST_F(MoonTest, StartingHintsByStageAndNeverTwice) {
    struct Case {
        int stage;
        bool tutorialShown;
    };
    for (const Case c : {Case{1, true}, Case{10, true}, Case{11, false}, Case{40, false}}) {
        gm->currStage = c.stage;
        gm->SetState(PlayerState::READY);
        moon->ShowStartingUI();
        Frames(1);
        EXPECT_EQ(tutorial->ActiveSelf(), c.tutorialShown) << "stage " << c.stage;
        EXPECT_TRUE(additional->ActiveSelf()) << "stage " << c.stage;
        gm->FrogFirstFire();
        Frames(1);
        EXPECT_FALSE(tutorial->ActiveSelf()) << "stage " << c.stage;
        EXPECT_FALSE(additional->ActiveSelf()) << "stage " << c.stage;
    }

    // A hint already up (here by hand) gets no routine of its own, so leaving READY keeps it.
    gm->currStage = 2;
    gm->SetState(PlayerState::READY);
    additional->SetActive(true);
    moon->ShowStartingUI();
    gm->FrogFirstFire();
    Frames(1);
    EXPECT_FALSE(tutorial->ActiveSelf());
    EXPECT_TRUE(additional->ActiveSelf());
}

TEST_F(MoonTest, TriggersByIndexOnlyForMoonAnimations) {
    // The starting state has to be certain, since the loop below proves its point by nothing
    // changing.
    ASSERT_TRUE(MoonIn("lobby_idle"));
    for (int idx : {-1, 7, 1000}) {
        moon->PlayAnimByIdx(idx);
        Frames(2);
        EXPECT_TRUE(MoonIn("lobby_idle")) << idx;
    }
    moon->PlayAnimByIdx(static_cast<int>(MoonAnimation::DROP));
    Frames(2);
    EXPECT_TRUE(MoonIn("drop"));
    Seconds(2.0f);
    // The journal has not been read since the test began, so this also shows that the three
    // rejected indexes set off none of the recorded events.
    EXPECT_EQ(Calls(), "PlayDropSound");
    EXPECT_TRUE(MoonIn("lobby_idle"));
}

// Activate() must switch the platform on in all three cases but trigger only the two scale clips.
// For the transition the animator stays in "idle", because that clip is started from the moon's
// PlayStartingPointAnimation event, as the ending test shows.
TEST_F(MoonTest, PlatformTriggersItsScaleClipsButLeavesTheTransitionToTheMoon) {
    struct Case {
        StartingPointAnimation anim;
        const char* state;
    };
    for (const Case c : {Case{StartingPointAnimation::SCALE_UP, "scaleup"},
                         Case{StartingPointAnimation::SCALE_DOWN, "scaledown"},
                         Case{StartingPointAnimation::TRANSITION_FROM_UP_TO_DOWN, "idle"}}) {
        // Puts back what the previous case changed. Without it the animator could still be in
        // "scaleup", and an active platform with isOn already true would make the checks pass
        // without Activate() doing anything.
        platformAnim->Play("idle");
        platform->gameObject->SetActive(false);
        platform->isOn = false;
        platform->Activate(false, c.anim);
        Frames(1);
        EXPECT_TRUE(platform->isOn);
        EXPECT_TRUE(platform->gameObject->ActiveSelf());
        EXPECT_TRUE(platformAnim->GetCurrentAnimatorStateInfo(0).IsName(c.state)) << c.state;
    }
}

TEST_F(MoonTest, GoalLineClearsTheStageOnceForTheFrogOnly) {
    engine::GameObject* line = engine::GameObject::Create("GoalLine");
    line->transform->SetPosition({0.0f, 100.0f, 0.0f});
    auto* box = line->AddComponent<engine::BoxCollider2D>();
    // Centred at y = 100, the box covers x from -10 to 10 and y from 99.5 to 100.5, so both the
    // coin and the frog are placed well inside it.
    box->SetSize({20.0f, 1.0f});
    box->SetTrigger(true);
    engine::GameObject* effect = engine::GameObject::Create("GoalEffect");
    effect->transform->SetPosition({-3.0f, 100.5f, 2.0f});
    Child("Burst", effect->transform)->SetActive(false);
    auto* effectAnim = effect->AddComponent<engine::Animator>();
    effectAnim->SetController(engine::AnimationLibrary::Global().FindController("goal_line"));
    auto* goal = line->AddComponent<GoalLine>();
    goal->lineEffect = effect->transform;
    goal->lineAnim = effectAnim;
    gm->currStage = 6;
    gm->SetState(PlayerState::READY);
    gm->FrogFirstFire();

    engine::GameObject* coin = Body("Coin", "COIN", {4.0f, 100.0f});
    Frames(4);
    EXPECT_EQ(gm->_playerState, PlayerState::PLAYING);
    EXPECT_EQ(gm->currStage, 6);
    // Taken out of the line so that the contact checked next can only be the frog's.
    coin->SetActive(false);

    // The tag alone makes this the frog for the goal line; no Frog component is needed.
    engine::GameObject* frog = Body("Frog", "FROG", {1.5f, 100.0f});
    Frames(4);
    EXPECT_EQ(gm->_playerState, PlayerState::STAGECLEAR);
    EXPECT_EQ(gm->currStage, 7);
    // Only x follows the frog, from -3 to 1.5. The effect keeps its own height of 100.5 and depth
    // of 2.
    EXPECT_EQ(effect->transform->Position(), glm::vec3(1.5f, 100.5f, 2.0f));
    EXPECT_TRUE(effectAnim->GetCurrentAnimatorStateInfo(0).IsName("goal"));

    // Out and back in during the same clear: still one stage.
    frog->transform->SetPosition({1.5f, 90.0f, 0.0f});
    Frames(4);
    frog->transform->SetPosition({-2.0f, 100.0f, 0.0f});
    Frames(4);
    EXPECT_EQ(gm->currStage, 7);
    EXPECT_EQ(effect->transform->Position().x, 1.5f);
}

TEST_F(MoonTest, RingLightPulsesOnlyWhileReadyAndStopsOnceThePlayStarts) {
    engine::Transform* tr = ring->transform;
    auto* sprite = ring->GetComponent<engine::SpriteRenderer>();
    moonAnim->SetEnabled(false);  // its egg clip would make the frog ready at once
    gm->SetState(PlayerState::READY);
    gm->isReady = false;
    ring->SetActive(true);
    Frames(30);
    EXPECT_EQ(tr->LocalScale(), glm::vec3(0.0f));

    gm->isReady = true;
    Frames(12);  // 0.2 s into the pulse
    // The expected curve is a quarter sine plus a small offset. At 12 frames the sine is about
    // 0.309, so t is about 0.384, the scale about 0.96 and the alpha about 0.616.
    const float t = std::sin(12.0f / 60.0f * std::numbers::pi_v<float> / 2.0f) + 0.075f;
    EXPECT_NEAR(tr->LocalScale().x, 2.5f * t, 1e-3f);
    EXPECT_NEAR(sprite->color.a, 1.0f - t, 1e-3f);
    EXPECT_FLOAT_EQ(sprite->color.r, 1.0f);

    // Not ready: the pulse holds where it is.
    gm->isReady = false;
    const glm::vec3 held = tr->LocalScale();
    Frames(20);
    EXPECT_EQ(tr->LocalScale(), held);
    gm->isReady = true;

    // The pulse ends at full size and transparent, the ring shrinks to nothing for the pause.
    Seconds(0.85f);
    EXPECT_EQ(tr->LocalScale(), glm::vec3(0.0f));
    gm->FrogFirstFire();
    Seconds(3.0f);
    EXPECT_EQ(tr->LocalScale(), glm::vec3(0.0f));  // no further pulse once playing

    // Switched off: reset to nothing and white.
    sprite->color = glm::vec4(0.2f);
    ring->SetActive(false);
    EXPECT_EQ(sprite->color, RingLight::COLOR_WHITE);
    EXPECT_EQ(tr->LocalScale(), glm::vec3(0.0f));
}

}  // namespace
