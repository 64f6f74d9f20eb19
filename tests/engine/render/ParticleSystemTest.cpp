// Particle systems driven by the frame: emission, stopping and its notification, time, motion
// and the min-max values.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace rendertest;

namespace {

// Runs particle systems frame by frame on a backend that draws nothing and checks counts, ages,
// positions and stop notifications. Make builds a quiet system, and each test then switches on
// just what it measures before stepping. Sixty frames make one second, which is how the frame
// counts turn into the expected numbers. Emit and a clearing stop act at once, while rates,
// bursts, ageing and stop notifications need frames to pass.
constexpr float FRAME = 1.0f / 60.0f;

// Counts the stop notifications it hears; optionally frees its object the way pooled effects do.
class StopListener : public engine::Behaviour {
public:
    int stops = 0;
    bool deactivateOnStop = false;
    void OnParticleSystemStopped() override {
        ++stops;
        // Switches the object off from inside the system's own notification, so the system has to
        // cope with being deactivated while it is still making the call.
        if (deactivateOnStop) gameObject->SetActive(false);
    }
};

class ParticleSystemTest : public enginetest::RuntimeFixture, public testing::Test {
protected:
    // The members are already built when the constructor body runs, so the runtime is given a
    // finished module.
    ParticleSystemTest() { runtime.AddModule(module); }

    // Long-lived particles, nothing emitted unless a test asks.
    engine::ParticleSystem* Make(const char* name = "Effect") {
        engine::GameObject* object = engine::GameObject::Create(name);
        auto* system = object->AddComponent<engine::ParticleSystem>();
        // Far longer than any test here runs, so unless a test shortens it no particle dies and
        // the counts only grow.
        system->main.startLifetime = 100.0f;
        system->main.startSpeed = 0.0f;
        system->emission.rateOverTime = 0.0f;
        system->shape.enabled = false;
        return system;
    }

    // Must stay declared before the module, which is constructed from it and is destroyed first.
    engine::NullBackend backend{{100, 100}};
    engine::RenderModule module{backend};
};

TEST_F(ParticleSystemTest, RateEmitsPerSecondAndBurstsFireOnTheirCyclesEveryLoop) {
    engine::ParticleSystem* system = Make();
    system->main.duration = 1.0f;
    system->emission.rateOverTime = 30.0f;
    system->emission.bursts = {{0.5f, 5.0f, 2, 0.1f}};  // 5 at 0.5 s and 5 at 0.6 s

    // At 30 a second one particle comes every two frames. After 33 frames (0.55 s) that is 16 and
    // a first burst of 5, so 21; after 93 (1.55 s) it is 46 and three bursts, so 61. The
    // checkpoints sit three frames or more from a burst, and the tolerance of 1 covers the
    // half-finished particle.
    const struct {
        int frames;  // since the start
        int expected;
    } checkpoints[] = {{27, 13}, {33, 21}, {39, 29}, {60, 40}, {93, 61}, {120, 80}};
    int done = 0;
    for (const auto& point : checkpoints) {
        Frames(point.frames - done);
        done = point.frames;
        EXPECT_NEAR(system->ParticleCount(), point.expected, 1) << "after " << done << " frames";
    }
    EXPECT_TRUE(system->IsPlaying());

    // maxParticles caps what is alive.
    system->main.maxParticles = 85;
    // Another second would add 40 to the 80 alive; the cap lets in only 5 of them.
    Frames(60);
    EXPECT_EQ(system->ParticleCount(), 85);
}

TEST_F(ParticleSystemTest, StopNotificationReachesTheSameObjectOnceWhenTheLastParticleIsGone) {
    engine::ParticleSystem* system = Make();
    system->main.looping = false;
    system->main.duration = 0.2f;
    system->main.startLifetime = 0.5f;
    system->main.stopAction = engine::ParticleStopAction::Callback;
    system->emission.bursts = {{0.0f, 5.0f, 1, 0.01f}};
    auto* listener = system->gameObject->AddComponent<StopListener>();
    // Sits on another object and must hear nothing.
    auto* bystander = engine::GameObject::Create("Other")->AddComponent<StopListener>();

    // Played on creation (playOnAwake); the burst comes with the first step.
    Frames(1);
    EXPECT_EQ(system->ParticleCount(), 5);
    EXPECT_TRUE(system->IsPlaying());
    Frames(12);  // past the 0.2 s duration: no longer playing, particles still alive
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive());
    EXPECT_EQ(listener->stops, 0);
    // 33 frames in all, or 0.55 s.
    Frames(20);  // past the 0.5 s lifetime
    EXPECT_FALSE(system->IsAlive());
    EXPECT_EQ(listener->stops, 1);
    Frames(30);
    EXPECT_EQ(listener->stops, 1);
    EXPECT_EQ(bystander->stops, 0);

    // A looping system stopped by hand notifies once its particles are gone; a cleared one at
    // the next step.
    system->main.looping = true;
    system->Play();
    Frames(2);
    system->Stop();
    EXPECT_FALSE(system->IsPlaying());
    // The plain Stop leaves living particles to age out, so one frame later it is too early for
    // the notification.
    Frames(1);
    EXPECT_EQ(listener->stops, 1);
    Frames(40);
    EXPECT_EQ(listener->stops, 2);
    system->Play();
    Frames(2);
    // Clearing empties the system at once, yet the notification still waits for the next step.
    system->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
    Frames(1);
    EXPECT_EQ(listener->stops, 3);

    // Without the callback stop action nothing is said.
    system->main.stopAction = engine::ParticleStopAction::None;
    system->Play();
    Frames(2);
    system->Stop(engine::ParticleStopBehavior::StopEmittingAndClear);
    Frames(2);
    EXPECT_EQ(listener->stops, 3);
}

TEST_F(ParticleSystemTest, PooledEffectFreesItselfOnStopAndPlaysAfreshWhenActivatedAgain) {
    engine::ParticleSystem* system = Make();
    system->main.looping = false;
    system->main.duration = 0.1f;
    // Particles born at the start are gone after 0.2 s; each round runs 21 frames, or 0.35 s.
    system->main.startLifetime = 0.2f;
    system->main.stopAction = engine::ParticleStopAction::Callback;
    system->emission.bursts = {{0.0f, 3.0f, 1, 0.01f}};
    auto* listener = system->gameObject->AddComponent<StopListener>();
    listener->deactivateOnStop = true;

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        Frames(1);
        EXPECT_EQ(system->ParticleCount(), 3);
        Frames(20);
        EXPECT_EQ(listener->stops, round);
        EXPECT_FALSE(system->gameObject->ActiveSelf());
        // Activating plays the system again without a call to Play. This starts the next round,
        // and after the last round it sets up the mid-flight case below.
        system->gameObject->SetActive(true);
    }

    // Deactivated mid-flight: cleared, and no notification.
    Frames(2);
    system->gameObject->SetActive(false);
    EXPECT_EQ(system->ParticleCount(), 0);
    Frames(30);
    EXPECT_EQ(listener->stops, 2);
}

TEST_F(ParticleSystemTest, GameTimeDrivesParticlesUnlessTheyRunOnRealTime) {
    engine::ParticleSystem* scaled = Make("Scaled");
    engine::ParticleSystem* real = Make("Real");
    real->main.useUnscaledTime = true;
    for (auto* system : {scaled, real})
        system->Emit(1);

    engine::Time::timeScale = 0.0f;
    Frames(30);
    EXPECT_FLOAT_EQ(scaled->Particles()[0].age, 0.0f);
    EXPECT_NEAR(real->Particles()[0].age, 0.5f, 1e-3f);

    engine::Time::timeScale = 0.25f;
    // A second at quarter speed adds 0.25 s to the scaled particle, which stood still before, and
    // a full second to the real one's 0.5.
    Frames(60);
    EXPECT_NEAR(scaled->Particles()[0].age, 0.25f, 1e-3f);
    EXPECT_NEAR(real->Particles()[0].age, 1.5f, 1e-3f);
    // The time scale is static and would otherwise carry over into later tests.
    engine::Time::timeScale = 1.0f;
}

TEST_F(ParticleSystemTest, GravityExtraVelocityAndTheSimulationSpaceMoveParticles) {
    struct Case {
        engine::ParticleSimulationSpace space;
        glm::vec3 expected;  // world position after 1 s; the emitter moves 5 units right
    };
    const Case cases[] = {
        // Falling 0.5 g t^2 (a little more, stepping), drifting 2 units a second to the right.
        {engine::ParticleSimulationSpace::World, {2.0f, -4.99f, 0.0f}},
        // Carried along by the emitter.
        {engine::ParticleSimulationSpace::Local, {7.0f, -4.99f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space == engine::ParticleSimulationSpace::World ? "world" : "local");
        engine::ParticleSystem* system = Make();
        system->main.simulationSpace = c.space;
        system->main.gravityModifier = 1.0f;
        system->velocityOverLifetime.enabled = true;
        system->velocityOverLifetime.x = 2.0f;
        system->velocityOverLifetime.space = engine::ParticleSimulationSpace::World;
        // Emitted before the emitter moves, so the particle is born at the origin. In world space
        // it stays behind and only drifts, to x = 2; in local space the move carries it along, to
        // 5 + 2 = 7.
        system->Emit(1);
        system->transform->SetPosition({5, 0, 0});
        Frames(60);
        // Positions are kept in the simulation space, so a local one has to go through the
        // emitter's transform before it can be compared.
        const glm::vec3 local = system->Particles()[0].position;
        const glm::vec3 world = c.space == engine::ParticleSimulationSpace::World
                                    ? local
                                    : system->transform->TransformPoint(local);
        EXPECT_NEAR(world.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(world.y, c.expected.y, 0.1f);
        // With g at 9.81 the exact fall is 4.905; adding gravity to the speed before each of the
        // 60 moves gives 4.905 * 61 / 60, about 4.99.
        EXPECT_LT(world.y, -4.9f);
        runtime.DestroyImmediate(system->gameObject);
    }
}

TEST_F(ParticleSystemTest, MinMaxValuesFollowTheirMode) {
    const engine::ValueCurve rising = engine::ValueCurve::Linear(0.0f, 10.0f);
    const engine::ValueCurve high(20.0f);
    struct Case {
        const char* name;
        engine::MinMaxCurve curve;
        float time, random, expected;
    };
    // Time picks the place on a curve and random blends between the two ends. Two constants give 4
    // + 0.25 * (8 - 4) = 5 whatever the time; two curves at half time give 5 and 20, halfway 12.5.
    const Case cases[] = {
        {"constant", 3.0f, 0.7f, 0.9f, 3.0f},
        {"curve at half time, times 2", engine::MinMaxCurve::Curve(2.0f, rising), 0.5f, 0.9f,
         10.0f},
        {"curve held past its end", engine::MinMaxCurve::Curve(1.0f, rising), 1.5f, 0.0f, 10.0f},
        {"two constants, a quarter up", engine::MinMaxCurve::TwoConstants(4, 8), 0.9f, 0.25f, 5.0f},
        {"two curves, halfway between", engine::MinMaxCurve::TwoCurves(1.0f, rising, high), 0.5f,
         0.5f, 12.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.curve.Evaluate(c.time, c.random), c.expected) << c.name;

    const engine::MinMaxGradient colors =
        engine::MinMaxGradient::TwoColors({0, 0, 0, 1}, {1, 1, 0, 1});
    // Two colours blend by the random value and ignore time; the gradient below does the reverse,
    // its alpha falling to 1 - 0.75 = 0.25.
    EXPECT_EQ(colors.Evaluate(0.0f, 0.5f), glm::vec4(0.5f, 0.5f, 0.0f, 1.0f));
    const engine::MinMaxGradient fade =
        engine::MinMaxGradient::Gradient(engine::ColorGradient::Linear({1, 1, 1, 1}, {1, 1, 1, 0}));
    EXPECT_FLOAT_EQ(fade.Evaluate(0.75f, 0.0f).a, 0.25f);

    // Emitted particles take their start values from these: one random per particle spread
    // over the range, and a separate size per axis when asked.
    engine::ParticleSystem* system = Make();
    system->main.startLifetime = engine::MinMaxCurve::TwoConstants(1.0f, 3.0f);
    system->main.startSize3D = true;
    system->main.startSizeX = 2.0f;
    system->main.startSizeY = engine::MinMaxCurve::TwoConstants(0.5f, 1.0f);
    system->main.startSizeZ = 1.0f;
    // Enough for the extremes to come close to both ends: if lifetimes spread evenly, the chance
    // that all 200 miss the lowest tenth, 1.0 to 1.2, is 0.9 to the power 200, under one in a
    // billion.
    system->Emit(200);
    // Both start outside the range on the wrong side, so the first particle replaces them, and an
    // empty system would fail the checks below.
    float shortest = 10.0f, longest = 0.0f;
    for (const auto& p : system->Particles()) {
        shortest = std::min(shortest, p.lifetime);
        longest = std::max(longest, p.lifetime);
        EXPECT_EQ(p.startSize.x, 2.0f);
        EXPECT_GE(p.startSize.y, 0.5f);
        EXPECT_LE(p.startSize.y, 1.0f);
    }
    EXPECT_GE(shortest, 1.0f);
    EXPECT_LT(shortest, 1.2f);
    EXPECT_LE(longest, 3.0f);
    EXPECT_GT(longest, 2.8f);
}

}  // namespace
