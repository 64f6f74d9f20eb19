// A playing frame on the tallest stage, headless: stage 150 built (four patterns with their
// movers, coins and fish), the frog thrown again and again from the lily pad so that it is
// always in flight, at 60 Hz, as the play benchmark does on stage 1. Everything a frame does
// is in it (fixed steps with the physics, scripts, routines, animators, particles, the
// interface and building the draw lists) except a GPU.
//
// Phases (instructions per frame under callgrind):
//   stage150_frame  one whole frame of the game
//   stage150_raw    raw Box2D stepping a copy of the same bodies the same number of fixed
//                   steps, each moved piece pushed every step to the pose its mover gave it
//                   (SetTransform, kinematic ones woken), the frog thrown as ours is
//   stage150_physics, stage150_physics_raw
//                   a second pass of as many frames, counting only our physics module's fixed
//                   steps (push, Box2D step, write-back, contacts), against its own replay
// Figures: stage150_frame_ratio_vs_raw_box2d, stage150_physics_ratio_vs_raw_box2d (for
// information: how much of the frame's distance to raw Box2D is the physics layer's),
// stage150_allocs_per_frame.

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "bench/common/Measure.h"
#include "bench/common/StepRecorder.h"
#include "bench/stage/StageBench.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D_internal.h"
#include "game/core/GameManager.h"
#include "game/player/Frog.h"
#include "tests/game/support/FrogThrower.h"
#include "tests/game/support/GameScene.h"

namespace stagebench {
namespace {

constexpr int STAGE = 150;
constexpr int WARM_UP_FRAMES = 600;
constexpr int ALLOC_FRAMES = 20000;

struct Pose {
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    bool valid = false;
    bool operator==(const Pose&) const = default;
};

// A body's pose as our layer derives it from its object's world matrix (origin, y axis).
Pose PoseOf(const engine::Transform& transform) {
    const glm::mat4& m = transform.LocalToWorldMatrix();
    return {b2Vec2(m[3][0], m[3][1]), std::atan2(-m[1][0], m[1][1]), true};
}

// One body of ours and its raw copy; the pose comes from the transform its mover moves.
struct Tracked {
    engine::Ref<engine::Transform> source;
    b2Body* raw = nullptr;
    bool kinematic = false;
};

struct Throw {
    int step;
    b2Vec2 position;
    b2Vec2 velocity;
};

// While alive, counts only the physics module's fixed steps: the runtime's modules run in
// order, so the physics module is put between two that switch counting on and off.
class PhysicsCounter {
public:
    PhysicsCounter(engine::Runtime& runtime, engine::FrameModule& physics, bool on)
        : runtime_(runtime), physics_(physics), on_(on) {
        if (!on_) return;
        runtime_.RemoveModule(physics_);
        runtime_.AddModule(start_);
        runtime_.AddModule(physics_);
        runtime_.AddModule(stop_);
    }
    ~PhysicsCounter() {
        if (!on_) return;
        runtime_.RemoveModule(start_);
        runtime_.RemoveModule(stop_);
    }
    PhysicsCounter(const PhysicsCounter&) = delete;
    PhysicsCounter& operator=(const PhysicsCounter&) = delete;

private:
    struct Toggle final : engine::FrameModule {
        void FixedStep(float) override { CALLGRIND_TOGGLE_COLLECT; }
    };
    engine::Runtime& runtime_;
    engine::FrameModule& physics_;
    bool on_;
    Toggle start_, stop_;
};

}  // namespace

int RunStageFrame(gametest::GameScene& game) {
    const bool valgrind = bench::UnderValgrind();
    const int measured = valgrind ? 600 : 6000;
    GameManager& gm = *game.gm;

    gm.currStage = STAGE;
    gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
    game.Frames(30);
    game.Throw(400.0f);
    Frog* frog = engine::FindObjectOfType<Frog>();
    if (!frog || !frog->rb.Get() || gm._playerState != PlayerState::PLAYING) {
        std::fprintf(stderr, "bench_stage: the first throw did not start stage %d\n", STAGE);
        return 1;
    }
    gametest::FrogThrower thrower(*frog);
    auto* recorder =
        engine::GameObject::Create("StepRecorder")->AddComponent<bench::StepRecorder>();
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        thrower.Frame();
        game.Frames(1);
    }

    // The raw twin of the world as it is now. Poses come from the transforms (what the movers
    // say), not from our Box2D bodies, which may lag behind for pieces nothing can reach.
    engine::PhysicsWorld& world = game.Modules().Physics().Internals();
    b2World raw(world.World().GetGravity());
    b2Body* ourFrog = world.BodyOf(*frog->rb.Get());
    b2Body* rawFrog = nullptr;
    std::vector<Tracked> tracked;
    int fixtures = 0, kinematic = 0, dynamic = 0;
    for (const b2Body* body = world.World().GetBodyList(); body; body = body->GetNext()) {
        b2Body* copy = Make(raw, Describe(*body));
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            ++fixtures;
        kinematic += body->GetType() == b2_kinematicBody ? 1 : 0;
        dynamic += body->GetType() == b2_dynamicBody ? 1 : 0;
        if (body == ourFrog) {
            rawFrog = copy;
            continue;
        }
        const b2Fixture* fixture = body->GetFixtureList();
        engine::Collider2D* collider =
            fixture ? engine::PhysicsWorld::ColliderOf(fixture) : nullptr;
        if (!collider) continue;
        engine::RigidBody2D* rb = collider->AttachedRigidbody();
        engine::Transform* source = rb ? rb->transform : collider->transform;
        const Pose pose = PoseOf(*source);
        copy->SetTransform(pose.position, pose.angle);
        tracked.push_back({source, copy, body->GetType() == b2_kinematicBody});
    }
    const int bodies = world.World().GetBodyCount();
    // A frog that the blind throws lost during the warm-up has no body left to replay.
    if (!rawFrog) {
        const std::string_view lost = PlayerStateName(gm._playerState);
        std::fprintf(stderr,
                     "bench_stage: the frog was lost during the warm-up of stage %d (state %.*s); "
                     "no frame figures\n",
                     STAGE, static_cast<int>(lost.size()), lost.data());
        return 1;
    }

    // Two passes of the same length, each with its raw replay: the whole frame, then the
    // physics module's fixed steps alone (everything else in the frames left out).
    std::uint64_t allocations = 0;
    int steps = 0, pushes = 0;
    PlayerState state = PlayerState::NONE;
    auto pass = [&](const char* ours, const char* rawName, bool physicsOnly) {
        const std::size_t columns = tracked.size();
        std::vector<Pose> poses;
        poses.reserve(static_cast<std::size_t>(measured) * 4 * columns);
        std::vector<float> stepTimes;
        stepTimes.reserve(static_cast<std::size_t>(measured) * 4);
        std::vector<Throw> throws;
        throws.reserve(static_cast<std::size_t>(measured));
        const int firstStep = recorder->steps;
        recorder->onStep = [&] {
            Uncounted record;
            if (stepTimes.size() == stepTimes.capacity()) return;
            stepTimes.push_back(engine::Time::fixedDeltaTime);
            for (const Tracked& t : tracked) {
                const engine::Transform* source = t.source.Get();
                poses.push_back(source ? PoseOf(*source) : Pose{});
            }
        };
        // The raw twin starts where ours is now.
        std::vector<Pose> applied(columns);
        for (std::size_t i = 0; i < columns; ++i) {
            const engine::Transform* source = tracked[i].source.Get();
            if (!source) continue;
            applied[i] = PoseOf(*source);
            tracked[i].raw->SetTransform(applied[i].position, applied[i].angle);
        }
        rawFrog->SetTransform(ourFrog->GetPosition(), ourFrog->GetAngle());
        rawFrog->SetLinearVelocity(ourFrog->GetLinearVelocity());

        PhysicsCounter counter(game.Runtime(), game.Modules().Physics(), physicsOnly);
        {
            bench::Phase phase(ours, measured);
            const std::uint64_t before = bench::AllocationCount();
            for (int i = 0; i < measured; ++i) {
                std::optional<Uncounted> frame;  // the modules count the physics steps alone
                if (physicsOnly) frame.emplace();
                if (thrower.Frame()) {
                    Uncounted record;
                    throws.push_back({recorder->steps - firstStep, ourFrog->GetPosition(),
                                      ourFrog->GetLinearVelocity()});
                }
                game.Frames(1);
            }
            if (!physicsOnly) allocations = bench::AllocationCount() - before;
        }
        recorder->onStep = nullptr;
        steps = static_cast<int>(stepTimes.size());
        state = gm._playerState;

        pushes = 0;
        bench::Phase phase(rawName, measured);
        std::size_t nextThrow = 0;
        for (int step = 0; step < steps; ++step) {
            const Pose* row = poses.data() + static_cast<std::size_t>(step) * columns;
            for (std::size_t i = 0; i < columns; ++i) {
                if (!row[i].valid || row[i] == applied[i]) continue;
                applied[i] = row[i];
                tracked[i].raw->SetTransform(row[i].position, row[i].angle);
                if (tracked[i].kinematic) tracked[i].raw->SetAwake(true);
                ++pushes;
            }
            while (nextThrow < throws.size() && throws[nextThrow].step == step) {
                rawFrog->SetTransform(throws[nextThrow].position, rawFrog->GetAngle());
                rawFrog->SetLinearVelocity(throws[nextThrow].velocity);
                rawFrog->SetAwake(true);
                ++nextThrow;
            }
            raw.Step(stepTimes[static_cast<std::size_t>(step)], 8, 3);
        }
    };
    pass("stage150_frame", "stage150_raw", false);
    pass("stage150_physics", "stage150_physics_raw", true);

    const engine::Physics2D::Statistics stats = game.Modules().Physics().Stats();
    std::printf(
        "work: stage %d, %d patterns; %d bodies (%d kinematic, %d dynamic), %d fixtures at the "
        "copy, %d now; %d fixed steps over %d frames, %d throws, %zu pieces tracked, %.1f "
        "pushed per step in the raw twin, %d raw contacts at the end, %d ours; state %d\n",
        STAGE, static_cast<int>(gm.patterns_Instant.size()), bodies, kinematic, dynamic, fixtures,
        stats.fixtures, steps, measured, thrower.Throws(), tracked.size(),
        steps ? static_cast<double>(pushes) / steps : 0.0, raw.GetContactCount(), stats.contacts,
        static_cast<int>(state));
    bench::Ratio("stage150_frame_ratio_vs_raw_box2d", "stage150_frame", "stage150_raw");
    bench::Ratio("stage150_physics_ratio_vs_raw_box2d", "stage150_physics", "stage150_physics_raw");

    if (!valgrind) {
        const std::uint64_t before = bench::AllocationCount();
        for (int i = 0; i < ALLOC_FRAMES; ++i) {
            thrower.Frame();
            game.Frames(1);
        }
        const std::uint64_t counted = bench::AllocationCount() - before;
        std::printf("work: allocations %llu over the %d measured frames, %llu over %d more\n",
                    static_cast<unsigned long long>(allocations), measured,
                    static_cast<unsigned long long>(counted), ALLOC_FRAMES);
        bench::Figure("stage150_allocs_per_frame", static_cast<double>(counted) / ALLOC_FRAMES,
                      "count");
    }
    return 0;
}

}  // namespace stagebench
