// The frog's body side through the real frame loop: the real frog skeleton and face controller,
// a physics world, special trails from the object pool, and the controller,
// the camera and the moon, wired to the controller as the game scene wires them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/anim/Anim.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Render.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Moon.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "game/player/ObjectPoolManager.h"
#include "tests/engine/core/Probe.h"
#include "tests/game/support/FrogRig.h"
#include "tests/game/support/RealClips.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::InputEvent;

// One frame is 0.02 s, so 50 frames make one real second. The time checks below multiply a frame
// count by this value, and their tolerances are given in frames too.
constexpr float FRAME = 1.0f / 50.0f;
// The camera shows 10 units over a screen 1920 pixels high, which gives 192 pixels a unit. The
// figure depends on the screen size and the orthographicSize set in the constructor, so change
// them together, or Throw drags by the wrong distance.
constexpr float PIXELS_PER_UNIT = 1920.0f / 10.0f;  // a camera showing 5 units each way
// The revival test divides by this mass: a 2 unit drag is expected to give 20 / 2 = 10 units a
// second upward.
constexpr float FROG_MASS = 2.0f;
// The order matters. A special skin finds its trail by position, starting at skin 22: skin 25
// takes entry 3, Trail_Fairy, and skin 27 takes entry 5, Trail_Dragon. BuildPools makes one
// template for each name, so the frog's names and the pools agree.
const std::vector<std::string> TRAIL_NAMES = {"Trail_Royal", "Trail_Moon",   "Trail_Rainbow",
                                              "Trail_Fairy", "Trail_Galaxy", "Trail_Dragon"};

// The constructor builds the whole scene, runs it until the pools are full and leaves the
// controller in READY, with the frog still hidden in its egg. Each test gets its own copy of this
// scene and drives it through manager, or through frog directly when it wants one step on its own.
class FrogBody : public testing::Test {
protected:
    FrogBody() {
        engine::RegisterRenderAnimation();
        engine::RegisterRenderComponents(engine::ComponentRegistry::Global());  // pooled copies
        // Clips must be loaded before BuildFrog runs, because it looks up the "frog" controller in
        // the global animation library.
        gametest::LoadRealClips();
        fixture.runtime.AddModule(animation);
        fixture.runtime.AddModule(physics);
        engine::Input::Reset();
        // Input and Camera are told the same 1080 by 1920 screen, so that pointer pixels and the
        // camera's view agree.
        engine::Input::SetScreenSize(1080, 1920);
        engine::Camera::SetScreenSize({1080, 1920});

        engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5.0f;
        cameraObject->transform->SetPosition({0.0f, 0.0f, -10.0f});
        camera = cameraObject->AddComponent<CameraFollow>();

        // The build order follows the wiring: the camera target and the moon's grow point need the
        // frog, and the manager needs frog, camera and moon.
        BuildPools();
        BuildFrog();
        camera->target = frog->transform;
        camera->damping = 5.0f;
        BuildMoon();
        BuildManager();
        // Eight templates with 2 copies apiece make 16 copies. Two come in the first frame and one
        // in each later one, so the pools are full after 15 frames; 20 leaves some to spare.
        Frames(20);  // the pools fill one copy a frame; everything starts
        manager->SetState(PlayerState::READY);
    }
    ~FrogBody() override {
        // Input, the modules' registration and the animation library outlive a single step of the
        // test, so they are undone here. The modules leave in the reverse order of joining, while
        // the runtime still exists.
        engine::Input::Reset();
        fixture.runtime.RemoveModule(physics);
        fixture.runtime.RemoveModule(animation);
        engine::AnimationLibrary::Global().Clear();
    }

    void BuildPools() {
        engine::GameObject* object = engine::GameObject::Create("PoolManager");
        // The object stays inactive while it is being filled, so the manager wakes with its list
        // and default amount already in place.
        object->SetActive(false);
        engine::GameObject* templates = engine::GameObject::Create("Templates", object->transform);
        // With this parent inactive the templates do not run in the scene, yet their own active
        // flags stay set. Copies made from them therefore start from an active template.
        templates->SetActive(false);
        pools = object->AddComponent<ObjectPoolManager>();
        // Bare objects are enough for the two effects, since the tests here look at neither of
        // them. They need to exist under the names the frog asks for.
        for (std::string_view name : {Frog::EFFECT_BOUNCE, Frog::EFFECT_FART})
            pools->poolList.emplace_back(
                engine::GameObject::Create(std::string(name), templates->transform));
        for (const std::string& name : TRAIL_NAMES) {
            // The ribbon sits on a child and not on the trail object itself, so code that clears
            // it has to search the children.
            engine::GameObject* special = engine::GameObject::Create(name, templates->transform);
            engine::GameObject::Create("Ribbon", special->transform)
                ->AddComponent<engine::TrailRenderer>();
            pools->poolList.emplace_back(special);
        }
        // No poolAmount is given, so this default applies to every template. The skin test relies
        // on it: 2 idle copies mean untouched, 1 means borrowed.
        pools->defaultAmount = 2;
        object->SetActive(true);
    }

    void BuildFrog() {
        const gametest::FrogRig rig = gametest::MakeFrogRig();
        body = rig.body;
        body->SetMass(FROG_MASS);
        body->SetFreezeRotation(true);
        collider = rig.collider;
        skeleton = rig.frogBody->AddComponent<engine::SkeletonRenderer>();
        skeleton->skeleton = {"frog"};
        animator = rig.frogBody->AddComponent<engine::Animator>();
        animator->SetController(engine::AnimationLibrary::Global().FindController("frog"));
        trailObject = rig.trail;
        plainTrail = rig.trailRenderer;
        pointer = rig.pointer;
        frog = rig.frog;
        frog->anim = animator;
        frog->skm = skeleton;
        frog->frogRenderer = {skeleton};
        frog->SPECIAL_TRAIL_NAMES = TRAIL_NAMES;
        // Activation comes last, so the frog wakes with its animator, renderers and trail names
        // already assigned.
        rig.object->SetActive(true);
    }

    void BuildMoon() {
        engine::GameObject* object = engine::GameObject::Create("Moon");
        object->SetActive(false);
        object->transform->SetPosition({0.0f, 500.0f, 0.0f});  // out of the way until the end
        // The radius decides where the flight is caught: the frog touches the trigger about 2
        // units before the grow point, plus its own size. The distance limits in the clear test
        // depend on this.
        moonCollider = object->AddComponent<engine::CircleCollider2D>();
        moonCollider->SetRadius(2.0f);
        moonCollider->SetTrigger(true);
        moon = object->AddComponent<Moon>();
        moon->anim = object->AddComponent<engine::Animator>();
        // The grow point is a child left at its default place, so moving the moon moves the target
        // of the flight with it.
        growPoint = engine::GameObject::Create("GrowPoint", object->transform)->transform;
        frog->moonGrowPoint = growPoint;
        object->SetActive(true);
    }

    void BuildManager() {
        engine::GameObject* object = engine::GameObject::Create("GameManager");
        object->SetActive(false);
        manager = object->AddComponent<GameManager>();
        manager->frog = frog;
        manager->cam = camera;
        manager->moon = moon;
        manager->goalLine = engine::GameObject::Create("Goal")->transform;
        // The goal is far above any height these tests reach by throwing, so STAGECLEAR comes when
        // a test sets it.
        manager->goalLine->SetPosition({0.0f, 300.0f, 0.0f});
        manager->UIAnim = engine::GameObject::Create("MainMenu")->AddComponent<engine::Animator>();
        dieParticle = engine::GameObject::Create("DieParticle");
        dieParticle->SetActive(false);
        manager->dieParticle = dieParticle;
        object->SetActive(true);
    }

    void Events(std::vector<InputEvent> events) {
        // The input goes in before the frame runs, so scripts see it in that same frame. An empty
        // list passes a frame with no new input.
        engine::Input::BeginFrame(events);
        fixture.runtime.Frame(FRAME);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Events({});
    }
    // Press at the centre, drag `units` world units, release: a throw opposite to the drag.
    void Throw(glm::vec2 units) {
        const glm::vec2 centre{540.0f, 960.0f};
        // Screen y grows downward and world y upward, hence the minus sign. Throw({0, -2}) ends at
        // 960 + 2 * 192 = 1344, which is 384 pixels below the centre, and sends the frog up.
        const glm::vec2 end = centre + glm::vec2(units.x, -units.y) * PIXELS_PER_UNIT;
        // Press, move and release take a frame apiece, so a throw costs three frames of game time.
        Events({InputEvent::PointerDown(centre.x, centre.y)});
        Events({InputEvent::PointerMove(end.x, end.y)});
        Events({InputEvent::PointerUp()});
    }
    // Into play with a straight throw up.
    void Launch() {
        Throw({0.0f, -2.0f});
        // A failed ASSERT leaves Launch but not the test that called it, so the test's later
        // checks still run and may fail as well.
        ASSERT_EQ(manager->_playerState, PlayerState::PLAYING);
    }
    // Runs frames until `done` holds, at most `limit`; returns how many ran.
    template <class Pred>
    int FramesUntil(Pred done, int limit) {
        int count = 0;
        // The condition is checked before a frame is run, so the result is 0 if it already holds.
        // Reaching `limit` is not reported as a failure; callers must check the condition again
        // afterwards.
        while (!done() && count < limit) {
            Frames(1);
            ++count;
        }
        return count;
    }
    const ObjectPool& Pool(const std::string& name) const { return pools->objectPoolList.at(name); }
    static bool IsIdleIn(const ObjectPool& pool, engine::GameObject* copy) {
        return pool.unusedList.Contains(copy);
    }
    std::string StateName() { return std::string(animator->GetCurrentAnimatorStateInfo(0).name); }

    // The modules are declared before the fixture, so they are built first and destroyed after it.
    // The runtime never outlives a module it was given.
    engine::AnimationModule animation;
    engine::Physics2D physics;
    enginetest::RuntimeFixture fixture;
    CameraFollow* camera = nullptr;
    ObjectPoolManager* pools = nullptr;
    Frog* frog = nullptr;
    engine::RigidBody2D* body = nullptr;
    engine::CircleCollider2D* collider = nullptr;
    engine::SkeletonRenderer* skeleton = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* trailObject = nullptr;
    engine::TrailRenderer* plainTrail = nullptr;
    engine::GameObject* pointer = nullptr;
    Moon* moon = nullptr;
    engine::CircleCollider2D* moonCollider = nullptr;
    engine::Transform* growPoint = nullptr;
    GameManager* manager = nullptr;
    engine::GameObject* dieParticle = nullptr;
};

// The order of the cases matters. The value 7 matches no face, so the animator should stay in
// whatever state it had, and "die" is expected because DIE comes just before it.
TEST_F(FrogBody, EachFacePlaysItsOwnStateAndAnUnknownOneOnlyIsRecorded) {
    struct FaceCase {
        Frog::FrogFace face;
        const char* state;
    };
    const FaceCase cases[] = {
        {Frog::FrogFace::STANBY, "stanby"}, {Frog::FrogFace::JUMPING, "jump"},
        {Frog::FrogFace::BOUNCE, "bounce"}, {Frog::FrogFace::IDLE, "idle"},
        {Frog::FrogFace::DIE, "die"},       {static_cast<Frog::FrogFace>(7), "die"}};
    Frames(1);  // the reset's idle face is taken
    for (const FaceCase& c : cases) {
        frog->ChangeFace(c.face);
        // The animator takes up the new face while a frame runs, so the state is read after one
        // frame and not straight after the call.
        Frames(1);
        EXPECT_EQ(frog->currFace, c.face) << c.state;
        EXPECT_EQ(StateName(), c.state) << "face " << static_cast<int>(c.face);
    }
}

// The skin worn for a skin index, and the trail that goes with it.
struct SkinCase {
    int skinIdx;
    const char* skinName;
    int specialTrail;  // -1: the plain trail only
};

class SkinByIndex : public FrogBody, public testing::WithParamInterface<SkinCase> {};

// The trail index is the skin index minus 22, or -1 below that: 21 gives -1, 22 gives 0 and 27
// gives 5.
TEST_P(SkinByIndex, WearsTheSkinAndOnlyTheLastSixBorrowASpecialTrail) {
    const SkinCase c = GetParam();
    EXPECT_EQ(Frog::SkinName(c.skinIdx), c.skinName);
    // A slot changed by a clip goes back to the setup pose with the new skin.
    skeleton->SetAttachment("eyes", "eyes_dead");
    // The skin index is set before the state change, because going to READY dresses the frog from
    // the manager's index. The fixture was already in READY, so this also shows that entering it
    // again dresses the frog anew.
    manager->skinIdx = c.skinIdx;
    manager->SetState(PlayerState::READY);

    EXPECT_EQ(skeleton->SkinName(), c.skinName);
    const int eyes = skeleton->Data()->FindSlot("eyes");
    EXPECT_EQ(skeleton->Slots()[static_cast<std::size_t>(eyes)].attachment,
              skeleton->Data()->slots[static_cast<std::size_t>(eyes)].attachment);
    // The special trail below is active itself but hangs under this hidden object, so it is not
    // seen until Launch shows the parent.
    EXPECT_FALSE(trailObject->ActiveSelf());  // hidden in the egg with the frog
    EXPECT_EQ(frog->prevSpecialTrailIdx, c.specialTrail);
    EXPECT_EQ(plainTrail->emitting, c.specialTrail < 0);

    engine::GameObject* special = frog->specialTrail_instant.Get();
    for (int k = 0; k < static_cast<int>(TRAIL_NAMES.size()); ++k) {
        const ObjectPool& pool = Pool(TRAIL_NAMES[static_cast<std::size_t>(k)]);
        // A borrowed trail leaves its pool with 1 idle copy, and the others must still hold 2. For
        // skin 22 that is 1 for Trail_Royal and 2 for the other five, so nothing was taken by
        // mistake.
        EXPECT_EQ(pool.unusedList.Count(), k == c.specialTrail ? 1u : 2u)
            << TRAIL_NAMES[static_cast<std::size_t>(k)];
    }
    if (c.specialTrail < 0) {
        EXPECT_EQ(special, nullptr);
        return;
    }
    ASSERT_NE(special, nullptr);
    const ObjectPool& own = Pool(TRAIL_NAMES[static_cast<std::size_t>(c.specialTrail)]);
    EXPECT_TRUE(special->ActiveSelf());
    EXPECT_EQ(special->transform->Parent(), trailObject->transform);
    EXPECT_EQ(special->transform->LocalPosition(), glm::vec3(0.0f));
    // The pool's folder is remembered as the first parent because the trail has to go back under
    // it before it is freed: the pool ignores an object that sits under a foreign parent.
    EXPECT_EQ(frog->specialTrailInitParent.Get(), own.folder->transform);

    // Hatching shows the special trail with the plain one.
    Launch();
    EXPECT_TRUE(special->ActiveInHierarchy());
}

// The indexes sit on the edges: 9 and 10 for the two-digit padding of the name, 21 and 22 for the
// last plain and first special skin, and 27 for the last trail.
INSTANTIATE_TEST_SUITE_P(Skins, SkinByIndex,
                         testing::Values(SkinCase{0, "frog_00", -1}, SkinCase{9, "frog_09", -1},
                                         SkinCase{10, "frog_10", -1}, SkinCase{21, "frog_21", -1},
                                         SkinCase{22, "frog_22", 0}, SkinCase{27, "frog_27", 5}),
                         [](const testing::TestParamInfo<SkinCase>& info) {
                             // Test names must be unique within the suite, and the skin names are.
                             return std::string(info.param.skinName);
                         });

TEST_F(FrogBody, SpecialTrailsGoBackToTheirOwnPools) {
    manager->skinIdx = 22;
    manager->SetState(PlayerState::READY);
    engine::GameObject* royal = frog->specialTrail_instant.Get();
    ASSERT_NE(royal, nullptr);

    // Another special skin chosen while ready: the royal trail goes home, the fairy one comes.
    manager->skinIdx = 25;
    // The skin is changed without a state change here. The manager's index is set along with it,
    // so the two do not disagree.
    frog->SetFrogSkin(25);
    engine::GameObject* fairy = frog->specialTrail_instant.Get();
    ASSERT_NE(fairy, nullptr);
    EXPECT_NE(fairy, royal);
    // Three things make up a full return: back under its folder, inactive, and in the idle list.
    // If one were missing, the copy could be lost to the pool or go on showing.
    EXPECT_EQ(royal->transform->Parent(), Pool("Trail_Royal").folder->transform);
    EXPECT_FALSE(royal->ActiveSelf());
    EXPECT_TRUE(IsIdleIn(Pool("Trail_Royal"), royal));
    EXPECT_FALSE(IsIdleIn(Pool("Trail_Fairy"), fairy));
    EXPECT_EQ(frog->prevSpecialTrailIdx, 3);

    // The same skin again keeps the trail and starts its ribbon afresh.
    engine::TrailRenderer* ribbon = fairy->GetComponentInChildren<engine::TrailRenderer>(true);
    // Advancing by hand gives the ribbon a point to lose. Without the ASSERT on the next line, the
    // later check for 0 points could pass on a ribbon that never had one.
    ribbon->Advance(0.0);
    ASSERT_GT(ribbon->PositionCount(), 0);
    frog->SetFrogSkin(25);
    EXPECT_EQ(frog->specialTrail_instant.Get(), fairy);
    EXPECT_EQ(ribbon->PositionCount(), 0);

    // An ordinary skin: back to the plain trail alone.
    manager->skinIdx = 4;
    frog->SetFrogSkin(4);
    EXPECT_EQ(frog->specialTrail_instant.Get(), nullptr);
    EXPECT_TRUE(IsIdleIn(Pool("Trail_Fairy"), fairy));
    EXPECT_TRUE(plainTrail->emitting);
    EXPECT_EQ(frog->prevSpecialTrailIdx, -1);

    // Home with a special trail on: it goes back to the pool.
    manager->skinIdx = 27;
    frog->SetFrogSkin(27);
    engine::GameObject* dragon = frog->specialTrail_instant.Get();
    ASSERT_NE(dragon, nullptr);
    manager->SetState(PlayerState::DEFAULT);
    EXPECT_EQ(frog->specialTrail_instant.Get(), nullptr);
    EXPECT_EQ(frog->specialTrailInitParent.Get(), nullptr);
    EXPECT_EQ(frog->prevSpecialTrailIdx, -1);
    EXPECT_TRUE(IsIdleIn(Pool("Trail_Dragon"), dragon));
    EXPECT_EQ(dragon->transform->Parent(), Pool("Trail_Dragon").folder->transform);
}

TEST_F(FrogBody, ASpecialSkinWithoutATrailNameFliesWithoutOne) {
    testsupport::LogCapture log(engine::LogLevel::Error);
    // Two names are left, for trails 0 and 1, while skin 26 asks for trail 26 - 22 = 4. The frog
    // must still wear the skin, report the short list and keep -1 as its trail index.
    frog->SPECIAL_TRAIL_NAMES.resize(2);
    manager->skinIdx = 26;
    manager->SetState(PlayerState::READY);
    EXPECT_EQ(skeleton->SkinName(), "frog_26");
    EXPECT_EQ(frog->specialTrail_instant.Get(), nullptr);
    EXPECT_EQ(frog->prevSpecialTrailIdx, -1);
    EXPECT_TRUE(log.Contains("SPECIAL_TRAIL_NAMES")) << log.Joined();
}

TEST_F(FrogBody, DeathHangsTheFrogPlaysTheDieFaceOnceAndHidesIt) {
    Launch();
    // A few frames of flight move the frog off its starting place, so the death point differs from
    // the point where a reset would put it.
    Frames(5);
    const glm::vec3 deathPoint = frog->transform->Position();
    manager->SetState(PlayerState::GAMEOVER);
    EXPECT_EQ(dieParticle->transform->Position(), deathPoint);
    EXPECT_TRUE(dieParticle->ActiveSelf());
    EXPECT_FALSE(pointer->ActiveSelf());
    EXPECT_FALSE(collider->Enabled());
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(frog->currFace, Frog::FrogFace::DIE);

    // The die clip (1.2 s) plays once to its end while the frog hangs where it died.
    float lastTime = -1.0f;
    int frames = 0;
    while (frog->gameObject->ActiveSelf() && frames < 200) {
        Frames(1);
        ++frames;
        // The frog was hidden during this frame, so its animator and position are no longer part
        // of the check.
        if (!frog->gameObject->ActiveSelf()) break;
        const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(state.IsName("die"));
        // The time must grow strictly from frame to frame. A restart of the clip would drop it
        // back towards 0 and fail here, even if the state name stayed "die".
        EXPECT_GT(state.normalizedTime, lastTime) << "the die face started again";
        lastTime = state.normalizedTime;
        EXPECT_LT(glm::distance(frog->transform->Position(), deathPoint), 1e-4f);
    }
    EXPECT_FALSE(frog->gameObject->ActiveSelf());
    // 1.2 s is 60 frames, and the tolerance of 2.5 frames accepts counts from 58 to 62.
    EXPECT_NEAR(frames * FRAME, 1.2f, 2.5f * FRAME);
}

TEST_F(FrogBody, RevivalStandsTheFrogUpAtRestWhereTheControllerPutsIt) {
    Launch();
    // The frog is turned by 0.7 radians so that the check for an upright rotation after the
    // revival has something to prove.
    frog->transform->SetRotation(glm::angleAxis(0.7f, glm::vec3(0.0f, 0.0f, 1.0f)));
    Frames(5);
    manager->SetState(PlayerState::GAMEOVER);
    FramesUntil([&] { return !frog->gameObject->ActiveSelf(); }, 200);
    ASSERT_FALSE(frog->gameObject->ActiveSelf());

    // What the revival does before the fader switches to play: the frog at the nearest slot,
    // always at x = 0.
    manager->isRestartFromDeathPoint = true;
    const glm::vec3 slot{0.0f, 35.0f, 0.1f};
    frog->transform->SetPosition(slot);
    manager->isReady = true;
    manager->SetStateByIdx(static_cast<int>(PlayerState::PLAYING));

    EXPECT_TRUE(frog->gameObject->ActiveSelf());
    EXPECT_TRUE(pointer->ActiveSelf());
    EXPECT_TRUE(collider->Enabled());
    EXPECT_EQ(frog->transform->Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(frog->transform->Position(), slot);
    // Play starts in slow motion after a revival and goes back to normal speed with the player's
    // throw, which is checked at the end of the test.
    EXPECT_FLOAT_EQ(engine::Time::timeScale, GameManager::SLOW_MOTION_FACTOR);
    EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime, 0.001f);
    // The frog must stay asleep over 20 frames, or 0.4 s of real time. A body left awake would
    // fall under gravity and fail the position check.
    Frames(20);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(body->Velocity(), glm::vec2(0.0f, 0.0f));
    EXPECT_LT(glm::distance(frog->transform->Position(), slot), 1e-4f) << "it hangs there";

    // The player throws it on from there.
    Throw({0.0f, -2.0f});
    EXPECT_NEAR(body->Velocity().y, 20.0f / FROG_MASS, 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(frog->currFace, Frog::FrogFace::JUMPING);
}

// The stage-clear flight, from the goal to the moon.
class FrogClear : public FrogBody {
protected:
    FrogClear() {
        Launch();
        // The launch speed is replaced by a known one, fast enough that the frog is still rising
        // after the slow second. The sideways part makes the flight more than a plain vertical
        // one.
        body->SetVelocity({1.5f, 12.0f});
        manager->SetState(PlayerState::STAGECLEAR);
        // The ending slow motion: one real second at a quarter speed, then the flight starts.
        Frames(51);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    }
    // Where the moon waits for the frog: above the risen camera, as after its grow clip.
    void MoonReady() {
        const glm::vec3 view = camera->transform->Position();
        // Three units above the view's centre lies inside the 5 units the camera shows upward. The
        // moon is placed before the flag is set, because the flag lets the waiting frog fly.
        moon->transform->SetPosition({1.0f, view.y + 3.0f, 0.0f});
        manager->isEndingSceneReady = true;
    }
};

TEST_F(FrogClear, RisesToItsApexHangsThereAndFliesIntoTheMoon) {
    ASSERT_TRUE(frog->clearProcess.has_value());
    EXPECT_FALSE(camera->isFollowing);  // the camera's ending has started
    EXPECT_EQ(body->BodyType(), engine::RigidBodyType2D::Dynamic);
    ASSERT_GT(body->Velocity().y, 0.0f);

    // The change from dynamic to kinematic marks the apex: gravity slows the frog until its upward
    // speed is gone, then the clear process takes over its movement.
    const int rising =
        FramesUntil([&] { return body->BodyType() == engine::RigidBodyType2D::Kinematic; }, 200);
    EXPECT_GT(rising, 1);
    EXPECT_LE(frog->tempVelocity.y, 0.0f);
    EXPECT_TRUE(body->UseFullKinematicContacts());
    const glm::vec3 apex = frog->transform->Position();
    Frames(30);  // the camera rises; the moon is not ready yet
    EXPECT_LT(glm::distance(frog->transform->Position(), apex), 1e-4f);

    MoonReady();
    const int flight = FramesUntil([&] { return !frog->gameObject->ActiveSelf(); }, 100);
    EXPECT_FALSE(frog->gameObject->ActiveSelf());
    // Caught by the moon's trigger on the way, before the 0.57 s flight would end.
    EXPECT_LT(flight * FRAME, 1.0f / 1.75f);
    // The lower limit shows that the frog did not reach the grow point, and the upper one that it
    // was stopped near the edge of the 2 unit trigger.
    EXPECT_GT(glm::distance(frog->transform->Position(), growPoint->Position()), 0.5f);
    EXPECT_LT(glm::distance(frog->transform->Position(), growPoint->Position()), 2.5f);
    EXPECT_FALSE(frog->clearProcess.has_value());
}

TEST_F(FrogClear, AFlightNoMoonCatchesEndsInsideItAndTheNextStageStillHasItsFrog) {
    // With the collider off the trigger cannot stop the flight, so it has to run its full length
    // and hide the frog by itself.
    moonCollider->SetEnabled(false);
    FramesUntil([&] { return body->BodyType() == engine::RigidBodyType2D::Kinematic; }, 200);
    MoonReady();
    const int flight = FramesUntil([&] { return !frog->gameObject->ActiveSelf(); }, 100);
    // The allowed range of 0.571 s plus or minus 0.03 s accepts 28 to 30 frames.
    EXPECT_NEAR(flight * FRAME, 1.0f / 1.75f, 1.5f * FRAME);
    // The last step eases in to within a hair of the point.
    const glm::vec3 end = frog->transform->Position();
    EXPECT_NEAR(end.x, growPoint->Position().x, 0.01f);
    EXPECT_NEAR(end.y, growPoint->Position().y, 0.01f);
    EXPECT_EQ(end.z, 0.0f);

    // The moon's own call finds no flight under way: nothing to stop.
    frog->gameObject->SetActive(true);
    frog->StopClearProcess();
    EXPECT_TRUE(frog->gameObject->ActiveSelf());

    manager->isEndingSceneReady = false;
    // READY has to undo what the ending left behind: the kinematic body, the place inside the moon
    // and the finished process. Otherwise the next launch would not move the frog.
    manager->SetState(PlayerState::READY);
    EXPECT_TRUE(frog->gameObject->ActiveSelf());
    EXPECT_FALSE(frog->clearProcess.has_value());
    EXPECT_EQ(body->BodyType(), engine::RigidBodyType2D::Dynamic);
    EXPECT_EQ(frog->transform->Position(), Frog::INIT_POS);
    manager->isReady = true;  // the moon's return clip does this
    Launch();
}

TEST_F(FrogBody, ClearedWhileFallingTheFrogTurnsKinematicAtOnce) {
    Launch();
    body->SetVelocity({0.0f, -3.0f});
    Frames(1);
    // StageClear is called directly, which skips the manager's slow second. The frog is already
    // falling, so there is no apex to wait for, and the change is checked without running another
    // frame.
    frog->StageClear();
    EXPECT_EQ(body->BodyType(), engine::RigidBodyType2D::Kinematic);
    EXPECT_EQ(body->Velocity(), glm::vec2(0.0f, 0.0f));
}

}  // namespace
