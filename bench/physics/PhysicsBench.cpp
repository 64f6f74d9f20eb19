// The physics layer on a scene like a built stage, against raw Box2D stepping the same bodies
// in the same run.
//
// Phases (instructions per step under callgrind). Between two fixed steps the frame runs the
// pattern movers (Update) and draws (Render), which evaluates the world matrices of everything
// that moved; that game and drawing work is left out of the counts:
//   ours_step        our fixed step: pushing moved transforms, Box2D's step, writing poses
//                    back, contact gathering and dispatch to behaviours
//   ours_step_cold   the same with the world matrices left for our step to evaluate (for
//                    information: what the transforms cost when nothing drew in between)
//   raw_step         a copy of the same Box2D bodies, moved to the same poses by SetTransform
//                    and stepped the same way, with nothing on top
//   kinematic_query  the full-kinematic-contact query alone, for the frog flying kinematic up
//                    the coin lane
// Figures: physics_step_ratio_vs_raw_box2d, physics_allocs_per_step,
// kinematic_contacts_ratio_vs_step.

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include <valgrind/callgrind.h>

#include "bench/common/Box2DTwin.h"
#include "bench/common/Measure.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics2D_internal.h"
#include "tests/engine/physics/StageScene.h"

namespace {

constexpr float DT = 0.02f;
constexpr int WARM_UP_STEPS = 200;

// Leaves the enclosed work out of the phase's instruction count.
class Uncounted {
public:
    Uncounted() { CALLGRIND_TOGGLE_COLLECT; }
    ~Uncounted() { CALLGRIND_TOGGLE_COLLECT; }
};

struct Pose {
    b2Vec2 position;
    float angle;
};

// A body's pose as our layer derives it from the world matrix (origin, y-axis direction).
Pose PoseOf(const engine::Transform& transform) {
    const glm::mat4& m = transform.LocalToWorldMatrix();
    return {b2Vec2(m[3][0], m[3][1]), std::atan2(-m[1][0], m[1][1])};
}

}  // namespace

int main() {
    const bool valgrind = bench::UnderValgrind();
    const int steps = valgrind ? 300 : 3000;
    const int flightSteps = valgrind ? 300 : 1000;

    engine::Runtime runtime;
    runtime.CreateScene("Stage");
    engine::Physics2D physics;
    engine::PhysicsWorld& world = physics.Internals();
    stagescene::Scene scene = stagescene::Build();

    // The raw twin, made before either has stepped, and the poses the movers give the moving
    // bodies at every step (read from the same transforms our layer reads).
    b2World raw(b2Vec2(0.0f, -9.81f));
    auto twin = bench::CopyWorld(world.World(), raw);
    std::vector<b2Body*> rawMoving;
    std::vector<bool> rawKinematic;
    for (engine::RigidBody2D* body : scene.movingBodies) {
        rawMoving.push_back(twin.at(world.BodyOf(*body)));
        rawKinematic.push_back(true);
    }
    for (engine::Collider2D* fish : scene.fishColliders) {
        rawMoving.push_back(twin.at(world.BodyOf(*fish)));
        rawKinematic.push_back(false);
    }
    b2Body* rawFrog = twin.at(world.BodyOf(*scene.frogBody));
    const int total = WARM_UP_STEPS + steps;
    std::vector<Pose> track;
    track.reserve(static_cast<std::size_t>(total) * rawMoving.size());
    for (int step = 0; step < total; ++step) {
        scene.Move(step, DT);
        for (engine::RigidBody2D* body : scene.movingBodies)
            track.push_back(PoseOf(*body->transform));
        for (engine::Transform* fish : scene.fish)
            track.push_back(PoseOf(*fish));
    }
    scene.Move(0, DT);

    long long oursContacts = 0, rawContacts = 0;  // summed over the measured steps
    auto ours = [&](int step, bool drawn) {
        {
            Uncounted frame;
            oursContacts += world.World().GetContactCount();
            scene.Move(step, DT);
            glm::vec2 impulse;
            if (stagescene::Scene::ThrowAt(step, impulse)) {
                scene.frogBody->SetVelocity({0, 0});
                scene.frogBody->AddImpulse(impulse);
            }
            if (drawn) {
                for (engine::Transform* t : scene.drawn)
                    (void)t->LocalToWorldMatrix();
            }
        }
        physics.FixedStep(DT);
    };
    auto rawStep = [&](int step) {
        const Pose* poses = track.data() + static_cast<std::size_t>(step) * rawMoving.size();
        for (std::size_t i = 0; i < rawMoving.size(); ++i) {
            rawMoving[i]->SetTransform(poses[i].position, poses[i].angle);
            if (rawKinematic[i]) rawMoving[i]->SetAwake(true);
        }
        glm::vec2 impulse;
        {
            Uncounted count;
            rawContacts += raw.GetContactCount();
        }
        if (stagescene::Scene::ThrowAt(step, impulse)) {
            Uncounted game;
            rawFrog->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
            rawFrog->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
        }
        raw.Step(DT, 8, 3);
    };

    // ---- Our step and the raw one ----
    {
        Uncounted warmUp;
        for (int step = 0; step < WARM_UP_STEPS; ++step)
            ours(step, true);
    }
    std::uint64_t allocations = 0;
    const std::uint64_t entersBefore = physics.Stats().enters;
    oursContacts = 0;
    {
        bench::Phase phase("ours_step", steps);
        const std::uint64_t before = bench::AllocationCount();
        for (int step = WARM_UP_STEPS; step < total; ++step)
            ours(step, true);
        allocations = bench::AllocationCount() - before;
    }
    const engine::Physics2D::Statistics stats = physics.Stats();
    {
        bench::Phase phase("ours_step_cold", steps);
        for (int step = WARM_UP_STEPS; step < total; ++step)
            ours(step, false);
    }
    const long long measuredOursContacts = oursContacts;
    for (int step = 0; step < WARM_UP_STEPS; ++step)
        rawStep(step);
    rawContacts = 0;
    {
        bench::Phase phase("raw_step", steps);
        for (int step = WARM_UP_STEPS; step < total; ++step)
            rawStep(step);
    }
    int coins = 0;
    for (auto* coin : scene.coinCounters)
        coins += coin->triggers;
    std::printf(
        "work: %d bodies, %d fixtures, %d moved by scripts each step; Box2D contacts per step "
        "%.2f ours, %.2f raw; %llu enters dispatched over %d steps (%d coin pickups, %d "
        "bounces)\n",
        stats.bodies, stats.fixtures, static_cast<int>(rawMoving.size()),
        static_cast<double>(measuredOursContacts) / steps, static_cast<double>(rawContacts) / steps,
        static_cast<unsigned long long>(stats.enters - entersBefore), steps, coins,
        scene.frogCounter->collisions);

    // ---- The frog's flight into the moon: kinematic, full kinematic contacts ----
    scene.frogBody->SetBodyType(engine::RigidBodyType2D::Kinematic);
    scene.frogBody->SetUseFullKinematicContacts(true);
    const int coinsBeforeFlight = scene.frogCounter->triggers;
    {
        bench::Phase phase("kinematic_query", flightSteps);
        for (int step = 0; step < flightSteps; ++step) {
            {
                Uncounted rest;
                scene.Move(total + step, DT);
                scene.frog->transform->SetPosition(
                    {0.0f, 2.0f + 0.297f * static_cast<float>(step), 0.0f});
                world.SyncTransforms();
                world.Simulate(DT);
                world.WriteBack();
            }
            world.UpdateKinematicContacts();
            Uncounted dispatch;
            world.DispatchContacts();
        }
    }
    std::printf("flight: %d steps, %d triggers entered on the way\n", flightSteps,
                scene.frogCounter->triggers - coinsBeforeFlight);

    bench::Ratio("physics_step_ratio_vs_raw_box2d", "ours_step", "raw_step");
    bench::Ratio("physics_step_cold_ratio_vs_raw_box2d", "ours_step_cold", "raw_step");
    bench::Figure("physics_allocs_per_step",
                  static_cast<double>(allocations) / static_cast<double>(steps), "count");
    bench::Ratio("kinematic_contacts_ratio_vs_step", "kinematic_query", "raw_step");
    return 0;
}
