// The camera and the scrolling background through the real frame loop: the climb that never
// goes down, the sideways offset of tall screens, the stage-clear rise and its moon cue, the
// layers sinking with the climb, and their rise back in at the next stage.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Anim.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/Moon.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/player/CameraFollow.h"
#include "tests/engine/core/Probe.h"
#include "tests/game/support/MoonJournal.h"

namespace {

// Puts a camera scene on a live runtime and collects error lines in `errors`. Screen size, clock,
// animation library and log sink are global, so the constructor and destructor both deal with
// them, or one test's settings would leak into the next. Build is a separate call so that each
// test can pick a screen and still alter the scene before the first frame starts the components.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        fixture.runtime.AddModule(animation);
        // The lambda holds `this`, so it must not stay installed after the fixture is gone; the
        // sink it replaces is kept for the destructor to put back. Levels other than Error are
        // dropped.
        previousSink_ = engine::SetLogSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) errors.push_back(line);
        });
        engine::Time::timeScale = 1.0f;
        engine::Time::fixedDeltaTime = GameManager::FIXED_TIME_OFFSET;
    }
    ~CameraTest() override {
        // The module is a member and is destroyed before `fixture`, which is declared ahead of it,
        // so it has to be unregistered here while both still exist.
        fixture.runtime.RemoveModule(animation);
        engine::AnimationLibrary::Global().Clear();
        engine::Camera::SetScreenSize({1080, 1920});
        engine::Time::timeScale = 1.0f;
        engine::Time::fixedDeltaTime = GameManager::FIXED_TIME_OFFSET;
        engine::SetLogSink(previousSink_);
    }

    // The main camera at (0, 5, -10) with both components, the frog as its target and the
    // controller in the given play state. Nothing has started yet.
    void Build(glm::ivec2 screen = {1080, 1920}) {
        // The size must be in place before the first frame, because CameraFollow has its sideways
        // offset worked out by the end of that frame.
        engine::Camera::SetScreenSize(screen);
        engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->transform->SetPosition({0.0f, 5.0f, -10.0f});
        cam = cameraObject->transform;

        frog = engine::GameObject::Create("Frog")->transform;
        frog->SetPosition({0.0f, 0.0f, 0.0f});

        // The layers hang under the camera through this parent, so they ride along with it until
        // the ending scene detaches them.
        layerParent = engine::GameObject::Create("Layers", cam)->transform;
        background = cameraObject->AddComponent<BackgroundScrollDown>();
        for (int i = 0; i < BackgroundScrollDown::SCROLL_OBJECTS_COUNT; ++i) {
            layers.push_back(
                engine::GameObject::Create("Layer" + std::to_string(i), layerParent)->transform);
            background->scrollObjects.push_back(layers.back());
        }
        background->scrollOffsets = {10.0f, 20.0f, 40.0f};
        // Two decorations for each of three kinds, in order: entries 0 and 1 belong to the first
        // kind, 2 and 3 to the second, 4 and 5 to the third.
        for (int i = 0; i < 6; ++i) {
            decorations.push_back(engine::GameObject::Create("Deco" + std::to_string(i), cam));
            background->scrollObjectsByType.push_back(decorations.back());
        }
        cloud = engine::GameObject::Create("Cloud", cam)->transform;
        bgMoon = engine::GameObject::Create("BgMoon", cam)->transform;
        background->initParent = layerParent;
        background->cloudBody = cloud;
        background->moon = bgMoon;

        follow = cameraObject->AddComponent<CameraFollow>();
        follow->target = frog;
        follow->followOffset_Height = 3.0f;
        // With a fixed step of 0.02 s this moves the camera 2 x 0.02 = 4% of the remaining way in
        // each step.
        follow->damping = 2.0f;

        engine::GameObject* managerObject = engine::GameObject::Create("GameManager");
        manager = managerObject->AddComponent<GameManager>();
        manager->bgIdx = 4;

        moon = std::make_unique<gametest::MoonJournal>();
        manager->moon = moon->moon;
    }

    void Frames(int n, float dt = GameManager::FIXED_TIME_OFFSET) { fixture.Frames(n, dt); }
    // One character per decoration in list order, '1' when its own active flag is set. "110000"
    // therefore means that just the first pair is shown.
    std::string Visible() const {
        std::string out;
        for (engine::GameObject* d : decorations)
            out += d->ActiveSelf() ? '1' : '0';
        return out;
    }

    enginetest::RuntimeFixture fixture;
    engine::AnimationModule animation;
    std::vector<std::string> errors;
    std::unique_ptr<gametest::MoonJournal> moon;
    engine::Transform* cam = nullptr;
    engine::Transform* frog = nullptr;
    engine::Transform* layerParent = nullptr;
    engine::Transform* cloud = nullptr;
    engine::Transform* bgMoon = nullptr;
    std::vector<engine::Transform*> layers;
    std::vector<engine::GameObject*> decorations;
    CameraFollow* follow = nullptr;
    BackgroundScrollDown* background = nullptr;
    GameManager* manager = nullptr;

private:
    engine::LogSink previousSink_;
};

// ---- Sideways offset --------------------------------------------------------------------------

TEST(CameraScreen, SidewaysOffsetOnlyAboveTheReferenceHeight) {
    struct Case {
        int width, height;
        bool moves;
        float halfWidth, offset;
    };
    // The expected values fit a width scaled to a height of 1920 and compared with half of 1080,
    // at 100 pixels per unit. For 1440x2960 the scaled width is 934.05, its half 467.027, and (540
    // - 467.027) / 100 = 0.72973. A screen wider than the reference shape gives a negative offset:
    // 1536x2048 scales to a half width of 720, so (540 - 720) / 100 = -1.8.
    const Case cases[] = {
        {1080, 1920, false, 0.0f, 0.0f},  // the reference screen
        {1440, 1920, false, 0.0f, 0.0f},  // wide, but not taller
        {720, 1280, false, 0.0f, 0.0f},   // smaller
        {1440, 2960, true, 467.027f, 0.72973f}, {1536, 2048, true, 720.0f, -1.8f},
        {1080, 1921, true, 539.719f, 0.00281f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto measured = CameraFollow::MeasureScreen(c.width, c.height);
        EXPECT_EQ(measured.isHorizontalMove, c.moves);
        EXPECT_NEAR(measured.currScreenHalfWidth, c.halfWidth, 1e-3f);
        EXPECT_NEAR(measured.followOffset_Width, c.offset, 1e-4f);
    }
}

TEST_F(CameraTest, TallScreenShiftsTowardTheFrogsSideAndHoldsAtZero) {
    Build({1440, 2960});
    Frames(1);
    ASSERT_TRUE(follow->isHorizontalMove);
    EXPECT_NEAR(follow->followOffset_Width, 0.72973f, 1e-4f);
    follow->Initialize();
    manager->_playerState = PlayerState::PLAYING;
    // Damping x fixed step is then exactly 1, so a single step covers the whole way and the test
    // can check the target itself instead of an approach to it.
    follow->damping = 1.0f / GameManager::FIXED_TIME_OFFSET;  // one step lands on the target

    frog->SetPosition({1.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(cam->Position().x, 0.72973f, 1e-4f);
    // Twice as far out as before and on the other side, yet the offset keeps its size: the frog's
    // side picks the sign, and its distance plays no part.
    frog->SetPosition({-2.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(cam->Position().x, -0.72973f, 1e-4f);
    frog->SetPosition({0.0f, 0.0f, 0.0f});  // exactly in the middle: the last side is kept
    Frames(3);
    EXPECT_NEAR(cam->Position().x, -0.72973f, 1e-4f);
}

TEST_F(CameraTest, ReferenceScreenNeverMovesSideways) {
    Build({1440, 1920});
    Frames(1);
    follow->Initialize();
    manager->_playerState = PlayerState::PLAYING;
    // The frog goes both sideways and up. The climb checked at the end proves that following was
    // running, so the unmoved x is a real result and not just an idle camera.
    frog->SetPosition({3.0f, 20.0f, 0.0f});
    Frames(20);
    EXPECT_FALSE(follow->isHorizontalMove);
    EXPECT_FLOAT_EQ(cam->Position().x, 0.0f);
    EXPECT_GT(cam->Position().y, 5.0f);
}

// ---- Climbing ---------------------------------------------------------------------------------

TEST_F(CameraTest, ClimbsAfterTheFrogAndNeverDescends) {
    Build();
    Frames(1);
    EXPECT_FLOAT_EQ(follow->InitPos_Y(), 5.0f);
    follow->Initialize();
    manager->_playerState = PlayerState::PLAYING;

    // One step moves damping x fixed step of the way to 3 units above the frog.
    frog->SetPosition({0.0f, 12.0f, 0.0f});
    Frames(1);
    // The target is 12 + 3 = 15, so the first step adds 10 x 0.04 = 0.4 and the camera stands at
    // 5.4.
    EXPECT_NEAR(cam->Position().y, 5.0f + (15.0f - 5.0f) * 2.0f * 0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->Position().z, -10.0f);
    // Each step leaves 96% of the gap, so after 300 steps far less than the tolerance of 0.001
    // remains of the 10 units.
    Frames(300);
    EXPECT_NEAR(cam->Position().y, 15.0f, 1e-3f);

    // The frog falls: the camera stays where it is.
    frog->SetPosition({0.0f, -30.0f, 0.0f});
    Frames(100);
    const float held = cam->Position().y;
    EXPECT_GE(held, 15.0f - 1e-3f);
    EXPECT_NEAR(held, 15.0f, 1e-3f);

    // Just under the camera minus the offset it still holds; above it, it climbs again.
    frog->SetPosition({0.0f, held - 3.0f - 0.5f, 0.0f});
    // The target is now half a unit below the camera. A follower without the upward-only rule
    // would sink towards it during these 50 frames.
    Frames(50);
    EXPECT_NEAR(cam->Position().y, held, 1e-3f);
    frog->SetPosition({0.0f, held, 0.0f});
    // The target lies 3 units above the camera. Ten steps cover 1 - 0.96^10, about a third of
    // that, so roughly one unit of climb clears the half unit asked for.
    Frames(10);
    EXPECT_GT(cam->Position().y, held + 0.5f);
}

TEST_F(CameraTest, FollowsOnlyWhilePlayingOrClearingAndSlowerInSlowMotion) {
    Build();
    Frames(1);
    follow->Initialize();
    // A target far above the camera makes even one step of following visible: 4% of 48 units is
    // 1.92.
    frog->SetPosition({0.0f, 50.0f, 0.0f});
    for (PlayerState idle :
         {PlayerState::DEFAULT, PlayerState::READY, PlayerState::GAMEOVER, PlayerState::PAUSING}) {
        manager->_playerState = idle;
        Frames(5);
        EXPECT_FLOAT_EQ(cam->Position().y, 5.0f) << static_cast<int>(idle);
    }
    manager->_playerState = PlayerState::STAGECLEAR;
    Frames(1);
    EXPECT_GT(cam->Position().y, 5.0f);

    // In slow motion the step is shorter, and so is each step's share of the way.
    GameManager::SetTimeScale(GameManager::SLOW_MOTION_FACTOR);
    const float before = cam->Position().y;
    // The real frame time is divided by the slow-motion factor so that, once scaled, it comes to
    // 0.001 s, one slow-motion fixed step. The camera then covers 2 x 0.001 = 0.2% of the way to
    // 53.
    Frames(1, 0.001f / GameManager::SLOW_MOTION_FACTOR);
    EXPECT_NEAR(cam->Position().y, before + (53.0f - before) * 2.0f * 0.001f, 1e-4f);

    // A new attempt puts the camera back at its start.
    follow->Initialize();
    EXPECT_EQ(cam->Position(), glm::vec3(0.0f, 5.0f, -10.0f));
    EXPECT_EQ(follow->followPos, glm::vec3(0.0f, 5.0f, -10.0f));
}

// ---- Stage-clear rise -------------------------------------------------------------------------

TEST_F(CameraTest, EndingRisesFiftyUnitsInPointEightSecondsThenGrowsTheMoon) {
    Build({1440, 2960});
    Frames(1);
    background->Initialize(false);
    follow->Initialize();
    manager->_playerState = PlayerState::STAGECLEAR;
    // Off centre and above its start height, so the test can tell that the rise counts from where
    // the camera is and that x ends at 0.
    cam->SetPosition({0.7f, 30.0f, -10.0f});
    frog->SetPosition({1.0f, 200.0f, 0.0f});  // the camera no longer cares
    // Read after the camera was moved, because the layers are still its children here and moved
    // with it.
    const glm::vec3 layerWorld = layers[1]->Position();

    const float dt = 1.0f / 60.0f;
    // Makes 1/60 s the last frame time, which PlayEndingScene uses for the first step it takes at
    // once.
    Frames(1, dt);
    const glm::vec3 start = cam->Position();
    follow->PlayEndingScene();
    EXPECT_FALSE(follow->isFollowing);
    EXPECT_FALSE(background->isOn);
    EXPECT_EQ(layers[1]->Parent(), nullptr);

    // 0.5 x frame time per frame until 0.4: 48 frames of 1/60 s (one already taken on start).
    int arrivedAt = -1;
    // Both markers stay at -1 until their event is first seen, so later frames of the loop cannot
    // overwrite them.
    int grewAt = -1;
    for (int frame = 1; frame <= 70; ++frame) {
        Frames(1, dt);
        // The comparison is exact on purpose: the rise has to land on the full 50 units, neither
        // short of them nor past them.
        if (arrivedAt < 0 && cam->Position().y == start.y + 50.0f) arrivedAt = frame;
        if (grewAt < 0 && !moon->played.empty()) grewAt = frame;
        if (arrivedAt < 0) {
            EXPECT_LT(cam->Position().y, start.y + 50.0f);
        }
    }
    // One is added for the step taken inside PlayEndingScene: arrival in loop frame 47 makes 48
    // steps, and 48 / 60 = 0.8 s. Two frames of slack absorb rounding in the summed time.
    EXPECT_NEAR(static_cast<float>(arrivedAt + 1) * dt, 0.8f, 2.0f * dt);
    EXPECT_EQ(grewAt, arrivedAt + 1);
    // Comparing the whole list also proves that the cue came once, although the loop runs on well
    // past the arrival.
    EXPECT_EQ(moon->played, std::vector<MoonAnimation>{MoonAnimation::GROW});
    EXPECT_EQ(cam->Position(), glm::vec3(0.0f, start.y + 50.0f, start.z));
    // The layers stayed behind in the world.
    EXPECT_EQ(layers[1]->Position(), layerWorld);
}

TEST_F(CameraTest, EndingTakesScaledTime) {
    Build();
    Frames(1);
    manager->_playerState = PlayerState::STAGECLEAR;
    GameManager::SetTimeScale(0.5f);
    follow->PlayEndingScene();
    Frames(90, 1.0f / 60.0f);  // 1.5 s real, 0.75 s scaled: not there yet
    EXPECT_TRUE(moon->played.empty());
    EXPECT_LT(cam->Position().y, 55.0f);
    // Now 100 frames have passed: 1.667 s real and 0.833 s scaled, just beyond the 0.8 s the rise
    // needs. The camera ends at 5 + 50 = 55.
    Frames(10, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(cam->Position().y, 55.0f);
    EXPECT_EQ(moon->played.size(), 1u);
}

// ---- Background -------------------------------------------------------------------------------

TEST_F(CameraTest, LayersSinkWithTheClimbAndTheMoonStopsAtItsRest) {
    Build();
    Frames(1);
    background->Initialize(false);
    EXPECT_EQ(background->prevBgIdx, 4);
    EXPECT_EQ(layers[0]->Parent(), layerParent);

    struct Case {
        float progress;
        float moonY;
    };
    // The layers take the progress as it is, so 2.5 puts the first one at -25 and -0.5 lifts it to
    // +5. The moon's share is held between 0 and 1: it drops 1.392 units in all, so 0.5 gives 11 -
    // 0.696 = 10.304, and values outside the range give the end positions.
    for (const Case c : {Case{0.0f, 11.0f}, Case{0.5f, 10.304f}, Case{1.0f, 9.608f},
                         Case{2.5f, 9.608f}, Case{-0.5f, 11.0f}}) {
        SCOPED_TRACE(c.progress);
        manager->scrollProgress = c.progress;
        Frames(1);
        EXPECT_FLOAT_EQ(background->progress, c.progress);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(layers[i]->LocalPosition().y, -background->scrollOffsets[i] * c.progress,
                        1e-4f);
        EXPECT_NEAR(bgMoon->LocalPosition().y, c.moonY, 1e-4f);
        EXPECT_FLOAT_EQ(bgMoon->LocalPosition().z, 10.0f);
    }

    // Off: the layers hold at the last progress.
    background->Toggle(false, ScrollObject::NONE);
    // The last progress was -0.5, which left the third layer at +20. Were the background still on,
    // 0.1 would move it to -4.
    manager->scrollProgress = 0.1f;
    Frames(2);
    EXPECT_NEAR(layers[2]->LocalPosition().y, 40.0f * 0.5f, 1e-4f);
}

TEST_F(CameraTest, ToggleShowsOneKindsPairAndPlacesTheCloud) {
    Build();
    Frames(1);
    struct Case {
        bool toggle;
        ScrollObject type;
        const char* visible;
        glm::vec3 cloudPos;
    };
    const glm::vec3 ingame = BackgroundScrollDown::CLOUD_BODY_INIT_POS_INGAME;
    const glm::vec3 menu = BackgroundScrollDown::CLOUD_BODY_INIT_POS_MAIN;
    // Each case starts from what the one before left, so it also checks that the earlier pair is
    // hidden again. The kind counts just while the toggle is on: the last case names a valid kind
    // and still shows nothing, with the cloud at its menu position.
    for (const Case& c : {Case{true, ScrollObject::BG_PLANT_A, "110000", ingame},
                          Case{true, ScrollObject::BG_PLANT_C, "000011", ingame},
                          Case{true, ScrollObject::BG_PLANT_B, "001100", ingame},
                          Case{true, ScrollObject::NONE, "000000", menu},
                          Case{false, ScrollObject::BG_PLANT_B, "000000", menu}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + (c.toggle ? " on" : " off"));
        background->Toggle(c.toggle, c.type);
        EXPECT_EQ(Visible(), c.visible);
        EXPECT_EQ(background->isOn, c.toggle);
        EXPECT_EQ(cloud->LocalPosition(), c.cloudPos);
    }
    // Initialize always shows the first kind.
    background->Initialize(false);
    EXPECT_EQ(Visible(), "110000");
}

TEST(SmootherStep, EasesInAndOut) {
    struct Case {
        float t, s;
    };
    // The values follow 6t^5 - 15t^4 + 10t^3. At 0.25 that is 0.00586 - 0.05859 + 0.15625 =
    // 0.10352, and the curve is symmetric, so 0.75 gives one minus that.
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.103515625f}, Case{0.5f, 0.5f},
                         Case{0.75f, 0.896484375f}, Case{1.0f, 1.0f}})
        EXPECT_NEAR(BackgroundScrollDown::SmootherStep(c.t), c.s, 1e-6f) << c.t;
}

TEST_F(CameraTest, AfterAClearTheLayersRiseTwentyUnitsInOneSecond) {
    Build();
    Frames(1);
    manager->_playerState = PlayerState::READY;
    // With no climb the ordinary scrolling would place the layers at 0, so any height below that
    // during the test comes from the rise.
    manager->scrollProgress = 0.0f;
    const float dt = 1.0f / 60.0f;
    Frames(1, dt);
    background->Initialize(true);
    EXPECT_EQ(Visible(), "110000");
    // The first step is taken at once with the last frame's time.
    EXPECT_NEAR(layers[0]->LocalPosition().y,
                -20.0f * (1.0f - BackgroundScrollDown::SmootherStep(dt)), 1e-4f);
    float previous = layers[0]->LocalPosition().y;
    for (int frame = 1; frame < 59; ++frame) {
        Frames(1, dt);
        // Initialize has already taken one step, so loop frame n stands at (n + 1) / 60 s. The
        // loop ends at 59/60 and leaves the landing to the frames after it.
        const float t = static_cast<float>(frame + 1) * dt;
        const float expected = -20.0f * (1.0f - BackgroundScrollDown::SmootherStep(t));
        // All layers share one curve here; their different scroll offsets of 10, 20 and 40 have no
        // effect on the rise.
        for (engine::Transform* layer : layers)
            ASSERT_NEAR(layer->LocalPosition().y, expected, 1e-3f) << frame;
        EXPECT_GT(layers[0]->LocalPosition().y, previous);
        previous = layers[0]->LocalPosition().y;
    }
    // Runs past the full second, so the check also covers that the layers stay at 0 and do not
    // overshoot.
    Frames(5, dt);
    for (engine::Transform* layer : layers)
        EXPECT_NEAR(layer->LocalPosition().y, 0.0f, 1e-5f);

    // A plain start later puts the layers at rest at once, and a rise cut short stays cut.
    background->Initialize(true);
    Frames(10, dt);
    background->Initialize(false);
    // The cut-off rise would be at 41 of its 60 steps by now and still below 0. If it were still
    // running it would have pulled the layers away from their rest.
    Frames(30, dt);
    EXPECT_EQ(layers[0]->LocalPosition(), glm::vec3(0.0f));
}

// ---- Bad scene data ---------------------------------------------------------------------------

TEST_F(CameraTest, IncompleteSceneDataIsReportedAndHandled) {
    Build();
    background->scrollOffsets = {10.0f};  // two layers without offsets
    // Just decorations 0 to 2 stay in the list; 3 to 5 still exist in the scene but the background
    // no longer knows them.
    background->scrollObjectsByType.resize(3);
    follow->target = nullptr;
    Frames(1);
    EXPECT_FALSE(errors.empty());
    // Counted here so that the errors of start-up and those of the later calls can be told apart.
    const std::size_t reportedAtStart = errors.size();

    background->Initialize(false);
    manager->_playerState = PlayerState::PLAYING;
    manager->scrollProgress = 1.0f;
    background->Toggle(true, static_cast<ScrollObject>(7));  // no such kind
    // The unknown kind shows no pair, so the three listed entries are switched off while the other
    // three stay active as they were created.
    EXPECT_EQ(Visible(), "000111");  // the dropped entries keep what they had
    Frames(3);
    EXPECT_FLOAT_EQ(layers[0]->LocalPosition().y, -10.0f);
    // This layer has no offset, so it keeps its place while the first one sinks by 10 x 1.
    EXPECT_FLOAT_EQ(layers[1]->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(cam->Position().y, 5.0f);  // nothing to follow

    // A meaningless climb holds the background where it was.
    manager->scrollProgress = std::nanf("");
    Frames(3);
    EXPECT_FLOAT_EQ(layers[0]->LocalPosition().y, -10.0f);
    EXPECT_FLOAT_EQ(background->progress, 1.0f);
    // A lower bound, because a fault that is met again in later frames may be logged more than
    // once.
    EXPECT_GE(errors.size(), reportedAtStart + 3);  // kind, target, progress
}

}  // namespace
