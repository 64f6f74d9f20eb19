// The frog's aiming and launch through the real frame loop: pointer events in, a real physics
// world, the game controller's play states, sounds on the recording audio backend and effects
// from the object pool.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/GameManager.h"
#include "game/player/Frog.h"
#include "game/player/ObjectPoolManager.h"
#include "tests/game/core/SoundSceneFixture.h"
#include "tests/game/support/FrogRig.h"
#include "tests/game/support/MoonJournal.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::InputEvent;

// Screen 1080 x 1920 and a camera showing 5 units above and below: 192 pixels per world unit.
constexpr float PIXELS_PER_UNIT = 1920.0f / 10.0f;
// Not 1, so an impulse divided by the mass cannot be mistaken for a velocity set directly: full
// power of 22.5 gives 11.25 units per second.
constexpr float FROG_MASS = 2.0f;

// Builds the whole launch scene and leaves the game in READY with the sound record emptied, so
// each test begins at the first possible drag. The frog is built before the manager, which takes a
// pointer to it.
class FrogAim : public gametest::SoundScene {
protected:
    FrogAim() {
        // Input state is static and outlives a test. It is cleared here and again in the
        // destructor, so a finger left down by one test cannot start an aim in the next.
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        engine::Camera::SetScreenSize({1080, 1920});
        Runtime().AddModule(physics);
        Runtime().AddModule(animation);

        engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5.0f;

        Build();
        for (int i = 0; i < SOUND_TYPE_COUNT; ++i)
            engine::AudioModule::Current().AddClip(audiotest::Tone(ClipName(i), 0.1));

        BuildPools();
        BuildFrog();
        BuildManager();
        Frames(10);  // pools fill, everything starts
        manager->SetState(PlayerState::READY);
        // The returned list is dropped on purpose: reading it empties the record, and later counts
        // then hold just the sounds of the test itself.
        Heard();
    }
    ~FrogAim() override {
        engine::Input::Reset();
        // The modules are members of this class and are destroyed before the base class that holds
        // the runtime, so they must be unregistered first.
        Runtime().RemoveModule(animation);
        Runtime().RemoveModule(physics);
        engine::AnimationLibrary::Global().Clear();
    }

    void BuildPools() {
        engine::GameObject* object = engine::GameObject::Create("PoolManager");
        // Kept inactive while its component is filled in, so that the pool manager starts from a
        // complete list. Activation has to remain the last step of this function.
        object->SetActive(false);
        engine::GameObject* templates = engine::GameObject::Create("Templates", object->transform);
        // The templates have an inactive parent of their own, so they stay inactive in the scene
        // after the pool object is switched on.
        templates->SetActive(false);
        pools = object->AddComponent<ObjectPoolManager>();
        for (std::string_view name :
             {Frog::EFFECT_BOUNCE, Frog::EFFECT_FART, Frog::EFFECT_TOO_WEAK})
            pools->poolList.emplace_back(
                engine::GameObject::Create(std::string(name), templates->transform));
        pools->defaultAmount = 2;
        object->SetActive(true);
    }

    void BuildFrog() {
        const gametest::FrogRig rig = gametest::MakeFrogRig();
        body = rig.body;
        body->SetMass(FROG_MASS);
        // The physics body may not spin, so the tilt that the tests measure on `frogBody` comes
        // from the frog's own code.
        body->SetFreezeRotation(true);
        collider = rig.collider;
        engine::PhysicsMaterial2D springy;
        springy.bounciness = 0.8f;
        // The bounciness is what turns the frog round when it hits the wall in the contact test.
        collider->SetMaterial(springy);
        frogBody = rig.frogBody;
        // A scale other than 1 shows whether mirroring keeps the size and changes just the sign of
        // x, and it makes the steep tilt differ from 45 degrees.
        frogBody->transform->SetLocalScale({1.5f, 1.5f, 1.0f});
        skin = frogBody->AddComponent<engine::SpriteRenderer>();
        trailObject = rig.trail;
        pointer = rig.pointer;
        shaft = rig.shaft;
        tip = rig.tip;
        tip->transform->SetLocalPosition({0.0f, 1.0f, 0.0f});
        head = rig.head;
        frog = rig.frog;
        // The one renderer in the list is `skin`, so its enabled flag tells the tests whether the
        // frog is shown or still in the egg.
        frog->frogRenderer = {skin};
        rig.object->SetActive(true);
    }

    void BuildManager() {
        engine::GameObject* object = engine::GameObject::Create("GameManager");
        object->SetActive(false);
        manager = object->AddComponent<GameManager>();
        manager->frog = frog;
        moon = std::make_unique<gametest::MoonJournal>();
        manager->moon = moon->moon;
        // The position in the list is the sound type's number. As clip names carry the same
        // number, a heard clip can be traced back to its type.
        for (int i = 0; i < SOUND_TYPE_COUNT; ++i)
            manager->soundEffects.push_back({ClipName(i)});
        manager->goalLine = engine::GameObject::Create("Goal")->transform;
        manager->UIAnim = engine::GameObject::Create("MainMenu")->AddComponent<engine::Animator>();
        object->SetActive(true);
    }

    // The clip of sound type i is "s<i>".
    static std::string ClipName(int i) {
        std::string name = "s";
        name += std::to_string(i);
        return name;
    }
    static glm::vec2 Centre() { return {540.0f, 960.0f}; }
    // Screen pixels (top-left origin) of a point `units` world units from the centre.
    static glm::vec2 At(glm::vec2 units) {
        // Screen y grows downward and world y upward, hence the minus sign. One unit below the
        // centre, (0, -1), becomes pixel (540, 960 + 192) = (540, 1152).
        return Centre() + glm::vec2(units.x, -units.y) * PIXELS_PER_UNIT;
    }
    void Events(std::vector<InputEvent> events) {
        // The events must be handed over before the frame runs, as one batch per frame. Tests that
        // need a press and a move in separate frames therefore call this twice.
        engine::Input::BeginFrame(events);
        Runtime().Frame(FRAME);
    }
    // Frames without any pointer event.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Events({});
    }
    void Press(glm::vec2 units = {0.0f, 0.0f}) {
        const glm::vec2 p = At(units);
        Events({InputEvent::PointerDown(p.x, p.y)});
    }
    // Takes a point measured from the screen centre, not a distance from the last pointer
    // position.
    void MoveTo(glm::vec2 units) {
        const glm::vec2 p = At(units);
        Events({InputEvent::PointerMove(p.x, p.y)});
    }
    void Release() { Events({InputEvent::PointerUp()}); }
    // Press at the centre, drag by `units`, and hold there for one frame.
    void DragBy(glm::vec2 units) {
        // The press is at the centre, so the point moved to equals the drag itself. Two frames
        // pass: one for the press and one for the move.
        Press();
        MoveTo(units);
    }

    static float AngleOf(glm::quat rotation, glm::vec3 axis) {
        // Turns the axis by the rotation alone, so a mirrored scale does not affect the angle. The
        // result lies between -180 and 180 degrees.
        const glm::vec3 v = rotation * axis;
        return glm::degrees(std::atan2(v.y, v.x));
    }

    engine::Physics2D physics;
    GameManager* manager = nullptr;
    engine::AnimationModule animation;
    std::unique_ptr<gametest::MoonJournal> moon;
    // These pointers refer to objects of the running scene. The fixture does not delete them; of
    // the helpers, just `moon` is owned here.
    ObjectPoolManager* pools = nullptr;
    Frog* frog = nullptr;
    engine::RigidBody2D* body = nullptr;
    engine::CircleCollider2D* collider = nullptr;
    engine::GameObject* frogBody = nullptr;
    engine::SpriteRenderer* skin = nullptr;
    engine::GameObject* trailObject = nullptr;
    engine::GameObject* pointer = nullptr;
    engine::GameObject* shaft = nullptr;
    engine::GameObject* tip = nullptr;
    engine::GameObject* head = nullptr;
};

TEST_F(FrogAim, ReadyStateWaitsInTheEggWithAnEmptyPointer) {
    EXPECT_EQ(frog->transform->Position(), Frog::INIT_POS);
    EXPECT_FALSE(body->Simulated());
    EXPECT_FALSE(skin->Enabled());
    EXPECT_FALSE(trailObject->ActiveSelf());
    EXPECT_TRUE(pointer->ActiveSelf());
    EXPECT_EQ(frog->currFace, Frog::FrogFace::IDLE);
    // One more frame is needed so that LateUpdate has written the shaft's length for an aim
    // without power.
    Frames(1);
    EXPECT_FLOAT_EQ(shaft->transform->LocalScale().y, 0.0f);  // LateUpdate at perc 0
}

// The first launch of a stage: the drag decides power and direction; a weak or downward shot
// launches nothing and clears the aim.
struct LaunchCase {
    const char* name;
    glm::vec2 drag;  // world units, pointer end minus start
    // Five times the squared length of the drag, capped at 22.5. A drag of 1.42 gives 5 x 2.0164 =
    // 10.082, and one of 2.13 would give 22.68 and is cut to 22.5.
    float power;     // while held
    // True when the shot has enough power and does not point downward; the sideways part of the
    // drag has no say in it.
    bool accepted;
};

class FirstLaunch : public FrogAim, public testing::WithParamInterface<LaunchCase> {};

TEST_P(FirstLaunch, PowerGrowsWithTheSquareOfTheDragAndGatesTheStart) {
    const LaunchCase c = GetParam();
    DragBy(c.drag);
    EXPECT_TRUE(manager->isSlowMotion);
    EXPECT_EQ(frog->currFace, Frog::FrogFace::STANBY);
    EXPECT_NEAR(frog->firePower, c.power, 2e-3f);
    EXPECT_NEAR(frog->perc, c.power / Frog::FORCE_LIMIT_MAX, 1e-4f);
    // The frog flies against the drag, like a slingshot: pulling straight down by 1.42 shoots
    // along (0, 1).
    const glm::vec2 shot = -glm::normalize(c.drag);
    EXPECT_NEAR(frog->fireDir.x, shot.x, 1e-4f);
    EXPECT_NEAR(frog->fireDir.y, shot.y, 1e-4f);
    // The pointer shows the shot: along the launch direction, 3 long at full power, head on
    // the tip, at the frog.
    EXPECT_NEAR(shaft->transform->LocalScale().y, 3.0f * c.power / Frog::FORCE_LIMIT_MAX, 1e-3f);
    // The pointer's own up axis is its direction, so it has to match the shot for every drag,
    // including those that the release will refuse.
    const glm::vec3 up = pointer->transform->Up();
    EXPECT_NEAR(up.x, shot.x, 1e-4f);
    EXPECT_NEAR(up.y, shot.y, 1e-4f);
    EXPECT_LT(glm::distance(head->transform->Position(), tip->transform->Position()), 1e-4f);
    EXPECT_LT(glm::distance(pointer->transform->Position(), frog->transform->Position()), 1e-4f);

    // The checks up to the branch hold for both outcomes: the release ends slow motion, hides the
    // pointer and clears the aim even when nothing is launched. Otherwise the next press would
    // start from leftovers.
    Release();
    EXPECT_FALSE(manager->isSlowMotion);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_FALSE(frog->isTouchStart);
    EXPECT_EQ(frog->initMousePos, Frog::VECTOR3_ZERO);
    EXPECT_EQ(frog->fireDir, Frog::VECTOR3_ZERO);
    EXPECT_EQ(frog->firePower, 0.0f);
    if (c.accepted) {
        EXPECT_EQ(manager->_playerState, PlayerState::PLAYING);
        EXPECT_TRUE(body->Simulated());
        EXPECT_TRUE(skin->Enabled());
        EXPECT_TRUE(trailObject->ActiveSelf());
        // Stops the test on an empty list, since calling back() on one is undefined.
        ASSERT_FALSE(moon->played.empty());
        EXPECT_EQ(moon->played.back(), MoonAnimation::EGG_EXPLOSION);
        EXPECT_EQ(frog->currFace, Frog::FrogFace::JUMPING);
        // One impulse of the power: velocity change = impulse / mass.
        const glm::vec2 v = body->Velocity();
        // Read straight after the release frame, and no gravity term is expected in it. For the
        // drag of 1.42 the speed is 10.082 / 2 = 5.041 upward.
        EXPECT_NEAR(v.x, shot.x * c.power / FROG_MASS, 1e-3f);
        EXPECT_NEAR(v.y, shot.y * c.power / FROG_MASS, 1e-3f);
        EXPECT_EQ(Heard().size(), 1u);  // a jump sound
    } else {
        EXPECT_EQ(manager->_playerState, PlayerState::READY);
        EXPECT_FALSE(body->Simulated());
        EXPECT_FALSE(skin->Enabled());
        // Waiting shows that the frog really stays put. A body that had been let loose would have
        // moved from its start within these frames.
        Frames(20);
        EXPECT_EQ(frog->transform->Position(), Frog::INIT_POS);
        // No jump: only the quiet click that says the drag threw nothing.
        const std::vector<std::string> heard = Heard();
        // The count is asserted before heard[0] is read, which would be out of range if the click
        // did not come.
        ASSERT_EQ(heard.size(), 1u);
        // The leading space ties the match to the whole clip name at the end of the entry.
        const std::string click = " s" + std::to_string(static_cast<int>(SoundType::BUTTON_CLOSE));
        EXPECT_TRUE(heard[0].ends_with(click)) << heard[0];
    }
}

// The cases come in pairs around each limit. Drags of 1.40 and 1.42 give 9.8 and 10.082 and lie on
// either side of the least power. A level shot is accepted, while a drag only 0.05 upward tips the
// shot below the horizon and is refused despite a power of 20.0125.
INSTANTIATE_TEST_SUITE_P(
    Drags, FirstLaunch,
    testing::Values(LaunchCase{"TooWeak", {0.0f, -1.40f}, 9.8f, false},
                    LaunchCase{"JustEnough", {0.0f, -1.42f}, 10.082f, true},
                    LaunchCase{"NotQuiteFull", {0.3f, -2.08f}, 22.082f, true},
                    LaunchCase{"FullAtSqrtFourAndAHalf", {0.0f, -2.13f}, 22.5f, true},
                    LaunchCase{"ClampedBeyond", {-1.5f, -3.0f}, 22.5f, true},
                    LaunchCase{"Horizontal", {-2.0f, 0.0f}, 20.0f, true},
                    LaunchCase{"SlightlyDownward", {-2.0f, 0.05f}, 20.0125f, false},
                    LaunchCase{"StraightDown", {0.0f, 2.0f}, 20.0f, false}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return info.param.name; });

TEST_F(FrogAim, PressAndReleaseInOneFrameIsAPressThenAReleaseNextFrame) {
    const glm::vec2 p = At({0.0f, 0.0f});
    // Both events arrive in one batch, but the frog sees just the press in this frame. Handling
    // both at once would end the aim before it had begun.
    Events({InputEvent::PointerDown(p.x, p.y), InputEvent::PointerUp()});
    EXPECT_TRUE(frog->isTouchStart);
    EXPECT_TRUE(manager->isSlowMotion);
    EXPECT_TRUE(pointer->ActiveSelf());
    // No new event is sent: the release held back from the previous batch takes effect now.
    Events({});
    EXPECT_FALSE(frog->isTouchStart);
    EXPECT_FALSE(manager->isSlowMotion);
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_EQ(manager->_playerState, PlayerState::READY);  // no power, no start
}

TEST_F(FrogAim, TwoFingersHideTheReleaseAndTheNextPressKeepsTheOldAnchor) {
    DragBy({0.0f, -2.5f});
    const glm::vec3 anchor = frog->initMousePos;
    // While two fingers are reported the release is not acted on, so slow motion and the aim stay
    // as they were.
    Events({InputEvent::Fingers(2), InputEvent::PointerUp()});
    EXPECT_TRUE(manager->isSlowMotion);  // the release went unseen
    EXPECT_TRUE(pointer->ActiveSelf());
    EXPECT_EQ(manager->_playerState, PlayerState::READY);
    // Fingers going back to zero does not finish the aim either; it takes a release that is seen.
    Events({InputEvent::Fingers(0)});
    EXPECT_TRUE(manager->isSlowMotion);

    // Pressed again elsewhere: slow motion is already on and the drag goes on from the old
    // anchor, so a short move here still gives a full shot.
    Press({0.0f, -1.0f});
    EXPECT_TRUE(manager->isSlowMotion);
    EXPECT_EQ(frog->initMousePos, anchor);
    // From the old anchor the drag is 2.2, so 5 x 4.84 = 24.2 is capped at 22.5. Counted from the
    // new press it would be 1.2 and give 7.2, too weak to launch at all.
    MoveTo({0.0f, -2.2f});
    EXPECT_FLOAT_EQ(frog->firePower, Frog::FORCE_LIMIT_MAX);
    Release();
    EXPECT_FALSE(manager->isSlowMotion);
    EXPECT_EQ(manager->_playerState, PlayerState::PLAYING);
    EXPECT_NEAR(body->Velocity().y, Frog::FORCE_LIMIT_MAX / FROG_MASS, 1e-3f);
}

TEST_F(FrogAim, NothingIsHandledWhileTheFrogIsNotControllable) {
    manager->isPaused = true;
    // This drag would give a power of 20 and launch the frog if the pause did not block it, so the
    // unchanged state below is down to the pause.
    DragBy({0.0f, -2.0f});
    Release();
    EXPECT_FALSE(frog->isTouchStart);
    EXPECT_FALSE(manager->isSlowMotion);
    EXPECT_EQ(frog->initMousePos, Frog::VECTOR3_ZERO);
    EXPECT_EQ(manager->_playerState, PlayerState::READY);
}

// In play: a launch of the frog that is already in the air.
class FrogInPlay : public FrogAim {
protected:
    // A drag of 2 gives a power of 20, enough to start play. The state check is an EXPECT because
    // the fatal ASSERT macros cannot be used in a constructor.
    FrogInPlay() {
        DragBy({0.0f, -2.0f});
        Release();
        EXPECT_EQ(manager->_playerState, PlayerState::PLAYING);
        // Throws away the launch sound, so a test that expects one sound counts just its own.
        Heard();
    }
    // The copy the pool hands out next.
    engine::GameObject* NextCopy(std::string_view name) {
        // Looks at the front of the unused list without taking the copy. Call it before the action
        // under test, since the copy leaves that list when it is handed out. The result is null
        // when no copy is free, and at() throws for a name without a pool.
        const ObjectPool& pool = pools->objectPoolList.at(std::string(name));
        return pool.unusedList.Count() > 0 ? pool.unusedList[0].Get() : nullptr;
    }
};

TEST_F(FrogInPlay, ATapStopsTheFrogDeadWithTheJumpFaceSoundAndPuff) {
    engine::GameObject* puff = NextCopy(Frog::EFFECT_FART);
    ASSERT_NE(puff, nullptr);
    // A clear starting velocity, so that a frog at rest afterwards can only be the work of the
    // tap.
    body->SetVelocity({3.0f, 5.0f});
    Press();
    Release();
    EXPECT_TRUE(puff->ActiveSelf());
    EXPECT_EQ(puff->transform->Position(), frog->transform->Position());
    // A tap has no drag and so no power, but in play the release still counts as a jump. The old
    // velocity is wiped and an impulse of zero is added, where in READY the same gesture would
    // launch nothing.
    EXPECT_EQ(body->Velocity(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(frog->currFace, Frog::FrogFace::JUMPING);
    EXPECT_EQ(Heard().size(), 1u);
    EXPECT_FALSE(manager->isSlowMotion);
}

TEST_F(FrogInPlay, ARelaunchReplacesTheVelocity) {
    body->SetVelocity({3.0f, -8.0f});
    DragBy({2.0f, 0.0f});
    Release();
    // Dragging 2 to the right shoots left with a power of 20, so -20 / 2 = -10. Adding to the old
    // velocity would have given -7, and y would have stayed at -8.
    EXPECT_NEAR(body->Velocity().x, -20.0f / FROG_MASS, 1e-3f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-4f);
}

TEST_F(FrogInPlay, ABlockThrowMidAimMovesTheFrogAndKeepsTheAnchor) {
    engine::GameObject* puff = NextCopy(Frog::EFFECT_FART);
    ASSERT_NE(puff, nullptr);
    DragBy({0.0f, -1.0f});
    const glm::vec3 anchor = frog->initMousePos;
    frog->Jump({0.0f, 1.0f, 0.0f}, 15.0f, glm::vec3(0.5f, 7.0f, 3.0f));
    // The jump takes x and y from the given position but puts the frog at z 0, not at the 3 passed
    // in.
    EXPECT_EQ(frog->transform->Position(), glm::vec3(0.5f, 7.0f, 0.0f));
    EXPECT_NEAR(body->Velocity().y, 15.0f / FROG_MASS, 1e-4f);
    EXPECT_FALSE(puff->ActiveSelf());  // a block throw has no puff
    // The finger is still down, so the anchor must survive for the aim to go on, although the
    // power of the current drag has been reset.
    EXPECT_EQ(frog->initMousePos, anchor);
    EXPECT_EQ(frog->firePower, 0.0f);

    // Nothing held: the anchor goes with the jump.
    Release();
    frog->Jump({0.0f, 1.0f, 0.0f}, 15.0f, glm::vec3(0.5f, 7.0f, 0.0f));
    EXPECT_EQ(frog->initMousePos, Frog::VECTOR3_ZERO);
}

TEST_F(FrogInPlay, PauseKeepsTheVelocityForTheResume) {
    // Without gravity the velocity stays exactly as set, so the stored and restored values can be
    // compared directly.
    body->SetGravityScale(0.0f);
    body->SetVelocity({1.0f, 4.0f});
    Frames(1);
    manager->SetState(PlayerState::PAUSING);
    EXPECT_EQ(frog->prevVel, glm::vec3(1.0f, 4.0f, 0.0f));
    // Wiped by hand so that the values found after the resume must come from `prevVel`.
    body->SetVelocity({0.0f, 0.0f});
    manager->DelayedResume();
    // The resume is delayed, so a few frames have to pass before the velocity is back.
    Frames(4);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, 4.0f, 1e-4f);
    // The stored velocity is cleared once it has been used, so it cannot be applied a second time.
    EXPECT_EQ(frog->prevVel, Frog::VECTOR3_ZERO);
}

// The body's facing and tilt for a flight direction, set at the next physics step.
struct OrientCase {
    const char* name;
    glm::vec2 velocity;
    // Negative means mirrored. Just a flight to the left leaves the sign alone; straight up,
    // straight down and rest count as mirrored.
    float scaleX;  // the body's own scale is 1.5
    // The slope angle atan(vy / vx), so falling to the left is positive: (-2, -2) gives 45, while
    // (3, -1) gives -18.4349. Beyond 45 degrees the fixed steep value is used instead: (-1, 3)
    // would be -71.6 and becomes -67.5.
    float tilt;    // degrees the body is turned about z
};

// A steep flight holds the nose at 45 degrees times the body's own scale: 67.5 here.
constexpr float STEEP = 45.0f * 1.5f;

class Orientation : public FrogInPlay, public testing::WithParamInterface<OrientCase> {};

TEST_P(Orientation, MirroredUnlessMovingLeftAndTiltedAtMostFortyFive) {
    const OrientCase c = GetParam();
    body->SetGravityScale(0.0f);
    body->SetVelocity(c.velocity);
    Frames(1);
    EXPECT_FLOAT_EQ(frogBody->transform->LocalScale().x, c.scaleX);
    // The height is never mirrored, so the frog cannot end up upside down through its scale.
    EXPECT_FLOAT_EQ(frogBody->transform->LocalScale().y, 1.5f);
    EXPECT_NEAR(AngleOf(frogBody->transform->LocalRotation(), {1.0f, 0.0f, 0.0f}), c.tilt, 1e-3f);
}

// Exactly 45 degrees still counts as the slope itself and is not replaced by 67.5. The vertical
// flights and rest have no sideways speed to divide by, so they check that the angle stays
// defined.
INSTANTIATE_TEST_SUITE_P(
    Flights, Orientation,
    testing::Values(OrientCase{"Right", {2.0f, 0.0f}, -1.5f, 0.0f},
                    OrientCase{"RightRisingAtTheLimit", {2.0f, 2.0f}, -1.5f, 45.0f},
                    OrientCase{"RightShallow", {3.0f, -1.0f}, -1.5f, -18.4349f},
                    OrientCase{"StraightUpHeldSteep", {0.0f, 5.0f}, -1.5f, STEEP},
                    OrientCase{"StraightDownHeldSteep", {0.0f, -5.0f}, -1.5f, -STEEP},
                    OrientCase{"Left", {-2.0f, 0.0f}, 1.5f, 0.0f},
                    OrientCase{"LeftFalling", {-2.0f, -2.0f}, 1.5f, 45.0f},
                    OrientCase{"LeftSteepRising", {-1.0f, 3.0f}, 1.5f, -STEEP},
                    OrientCase{"AtRest", {0.0f, 0.0f}, -1.5f, 0.0f}),
    [](const testing::TestParamInfo<OrientCase>& info) { return info.param.name; });

TEST_F(FrogInPlay, OutsidePlayTheBodyKeepsItsLastPose) {
    body->SetGravityScale(0.0f);
    body->SetVelocity({-2.0f, -2.0f});
    // One frame in play fixes the pose to compare with: unmirrored and tilted by 45 degrees.
    Frames(1);
    manager->SetState(PlayerState::PAUSING);
    // Written straight to the field, so the state changes without going through SetState.
    manager->_playerState = PlayerState::GAMEOVER;
    // In play this velocity would mirror the body to -1.5 and level it, so an unchanged pose
    // proves that the orientation step was skipped.
    body->SetVelocity({2.0f, 0.0f});
    Frames(3);
    EXPECT_FLOAT_EQ(frogBody->transform->LocalScale().x, 1.5f);
    EXPECT_NEAR(AngleOf(frogBody->transform->LocalRotation(), {1.0f, 0.0f, 0.0f}), 45.0f, 1e-3f);
}

TEST_F(FrogInPlay, ASolidContactBouncesWithSoundFaceAndEffect) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->transform->SetPosition({2.0f, frog->transform->Position().y, 0.0f});
    // The wall is 0.4 wide and centred at x = 2, so its near face lies at 2 - 0.2 = 1.8, where the
    // effect is expected.
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 4.0f});
    engine::GameObject* coin = engine::GameObject::Create("Coin");
    coin->transform->SetPosition({1.0f, frog->transform->Position().y, 0.0f});
    // A trigger placed ahead of the wall at the same height. If the frog reacted to triggers, a
    // second sound would turn up in the count below.
    coin->AddComponent<engine::CircleCollider2D>()->SetTrigger(true);
    // Fetched before the contact, while the copy is still in the unused list and inactive.
    engine::GameObject* effect = NextCopy(Frog::EFFECT_BOUNCE);
    ASSERT_NE(effect, nullptr);
    ASSERT_FALSE(effect->ActiveSelf());
    body->SetGravityScale(0.0f);
    body->SetVelocity({6.0f, 0.0f});
    // Stops in the frame of the bounce, so sound, effect and velocity are read before anything
    // else happens. The limit of 40 frames keeps a frog that never hits the wall from hanging the
    // test.
    for (int i = 0; i < 40 && frog->currFace != Frog::FrogFace::BOUNCE; ++i)
        Frames(1);
    ASSERT_EQ(frog->currFace, Frog::FrogFace::BOUNCE);
    const std::vector<std::string> heard = Heard();
    ASSERT_EQ(heard.size(), 1u);  // the trigger made no sound
    // Either of two clips may be played for a bounce, so both are accepted.
    EXPECT_TRUE(heard[0].ends_with(" s7") || heard[0].ends_with(" s8")) << heard[0];
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_NEAR(effect->transform->Position().x, 1.8f, 0.05f);  // the wall's face
    EXPECT_EQ(effect->transform->Position().z, 0.0f);
    EXPECT_LT(body->Velocity().x, 0.0f);  // the wall's own bounce
}

TEST(FrogWithoutSceneData, MissingReferencesAreReportedNotFatal) {
    // Created before the runtime fixture, so it listens from the start and is destroyed after it.
    testsupport::LogCapture log(engine::LogLevel::Error);
    enginetest::RuntimeFixture fixture;
    engine::Input::Reset();
    engine::GameObject* object = engine::GameObject::Create("BareFrog");
    // The component gets no body, pointer, renderers or manager, so each call below runs into
    // references that were never set.
    Frog* frog = object->AddComponent<Frog>();
    frog->Initialize();
    frog->TogglePointer(true);
    frog->Jump({0.0f, 1.0f, 0.0f}, 15.0f);
    // The press and the release go through separate frames, so both halves of the aiming code run
    // without their references.
    engine::Input::BeginFrame({InputEvent::PointerDown(10.0f, 10.0f)});
    fixture.Frames(1);
    engine::Input::BeginFrame({InputEvent::PointerUp()});
    fixture.Frames(1);
    // The log has to name the object, so that whoever reads it can find the incomplete frog in the
    // scene.
    EXPECT_TRUE(log.Contains("BareFrog")) << log.Joined();
    engine::Input::Reset();
}

}  // namespace
