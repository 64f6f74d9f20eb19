// The controller's calls reaching the real frog, camera and moon through its scene references,
// in a scene built in code and run through the real frame loop with a physics world; and a
// piece the scene leaves out, named once while the flow goes on.

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/core/Moon.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "tests/engine/core/Probe.h"
#include "tests/game/support/FrogRig.h"

namespace {

constexpr float FRAME = 1.0f / 50.0f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class ControllerPieces : public testing::Test {
protected:
    ControllerPieces() {
        fixture.runtime.AddModule(physics);

        engine::GameObject* cameraObject = engine::GameObject::Create("GameCamera");
        cameraObject->tag = "MainCamera";
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 5.0f;
        cameraObject->transform->SetPosition(CAMERA_START);
        camera = cameraObject->AddComponent<CameraFollow>();

        const gametest::FrogRig rig = gametest::MakeFrogRig();
        body = rig.body;
        body->SetGravityScale(0.0f);  // a velocity that only the pause and resume change
        frog = rig.frog;
        rig.object->SetActive(true);

        engine::GameObject* moonObject = engine::GameObject::Create("Moon");
        moonObject->SetActive(false);
        moonAnimator = moonObject->AddComponent<engine::Animator>();
        Moon* moon = moonObject->AddComponent<Moon>();
        moon->anim = moonAnimator;
        moonObject->SetActive(true);

        engine::GameObject* managerObject = engine::GameObject::Create("GameManager");
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<GameManager>();
        manager->goalLine = engine::GameObject::Create("Goal")->transform;
        manager->UIAnim = engine::GameObject::Create("MainMenu")->AddComponent<engine::Animator>();
        manager->frog = frog;
        manager->cam = camera;
        manager->moon = moon;
        managerObject->SetActive(true);

        fixture.Frames(3, FRAME);  // Start runs: the camera takes its start position
    }
    ~ControllerPieces() override { fixture.runtime.RemoveModule(physics); }

    static inline const glm::vec3 CAMERA_START{0.0f, 0.0f, -10.0f};

    engine::Physics2D physics;
    enginetest::RuntimeFixture fixture;
    GameManager* manager = nullptr;
    CameraFollow* camera = nullptr;
    Frog* frog = nullptr;
    engine::RigidBody2D* body = nullptr;
    engine::Animator* moonAnimator = nullptr;
};

TEST_F(ControllerPieces, ReadyResetsFrogAndCameraAndPauseResumeRestoresTheFlight) {
    // The moon's animator is what the controller asks the lobby idle of.
    moonAnimator->Play("lobby_idle", 0.5f);

    // Somewhere up the stage, as after a lost attempt.
    camera->transform->SetPosition({0.0f, 37.0f, -10.0f});
    frog->transform->SetPosition({3.0f, 40.0f, 0.0f});
    body->SetSimulated(true);
    body->SetVelocity({1.0f, 1.0f});

    manager->SetState(PlayerState::READY);
    ExpectNear(frog->transform->Position(), Frog::INIT_POS);
    ExpectNear(camera->transform->Position(), CAMERA_START);
    EXPECT_TRUE(camera->isFollowing);

    // In flight after the first launch.
    manager->SetState(PlayerState::PLAYING);
    manager->SetIsLaunched(true);
    body->SetSimulated(true);
    const glm::vec2 flight{2.0f, 7.0f};
    body->SetVelocity(flight);
    fixture.Frames(2, FRAME);  // the frog reads its velocity on the physics step

    manager->SetState(PlayerState::PAUSING);
    ExpectNear(frog->prevVel, {flight.x, flight.y, 0.0f});
    body->SetVelocity({0.0f, 0.0f});  // lost while paused

    manager->DelayedResume();
    int frames = 0;
    while (manager->_playerState != PlayerState::PLAYING && frames < 5) {
        fixture.Frames(1, FRAME);
        ++frames;
    }
    ASSERT_EQ(manager->_playerState, PlayerState::PLAYING);
    // The state is back, the velocity not yet.
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-4f);

    fixture.Frames(1, FRAME);
    EXPECT_NEAR(body->Velocity().x, flight.x, 1e-3f);
    EXPECT_NEAR(body->Velocity().y, flight.y, 1e-3f);
    ExpectNear(frog->prevVel, {0.0f, 0.0f, 0.0f});
}

// No platform and no background in this scene: each is named once, and the states go on.
TEST_F(ControllerPieces, AMissingPieceIsNamedOnceAndTheFlowGoesOn) {
    std::vector<std::string> errors;
    auto previous = engine::SetLogSink([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    for (int round = 0; round < 2; ++round) {
        manager->SetState(PlayerState::READY);
        manager->SetState(PlayerState::DEFAULT);
    }
    engine::SetLogSink(std::move(previous));
    EXPECT_EQ(manager->_playerState, PlayerState::DEFAULT);
    int toggle = 0, background = 0;
    for (const std::string& line : errors) {
        toggle += line.find("field toggle names nothing") != std::string::npos;
        background += line.find("field bgScroll names nothing") != std::string::npos;
    }
    EXPECT_EQ(toggle, 1);
    EXPECT_EQ(background, 1);
}

// The climb's scroll progress counts from where the camera starts an attempt.
TEST_F(ControllerPieces, ScrollProgressCountsFromTheCameraStartOfAnAttempt) {
    EXPECT_FLOAT_EQ(camera->InitPos_Y(), CAMERA_START.y);
    manager->scrollDestPos_Y = 10.0f;
    manager->StartRoutine(manager->ShowProgressBar());
    camera->transform->SetPosition({0.0f, CAMERA_START.y + 4.0f, -10.0f});  // climbed since
    fixture.Frames(3, FRAME);
    EXPECT_FLOAT_EQ(manager->scrollProgress, 0.4f);
}

}  // namespace
