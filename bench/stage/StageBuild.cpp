// Building stages as entering the ready state on a new stage does: the old stage's instances
// let go (ResetPatterns) and the new one put up (SetPatterns: templates instantiated from the
// archives, mirrored, their path terrains built, their bodies and fixtures made). The frame
// after a build (deferred destruction of the old stage, Start of the new pieces) is not part
// of the build.
//
// Phases (instructions per build under callgrind):
//   ours_build  ResetPatterns + SetPatterns for stages 11, 41, 150 and 1 in turn, cycles over
//   raw_build   creating the same Box2D bodies and fixtures raw (from their geometry) in a
//               world that already holds the rest of the scene's bodies
// Figures: stage_build_ratio_vs_raw, stage_build_max_ms (the worst stage's median wall clock),
// stage_build_first_max_ms (the worst first build of a stage, cold caches included).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <unordered_set>
#include <vector>

#include "bench/common/Measure.h"
#include "bench/stage/StageBench.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D_internal.h"
#include "game/core/GameManager.h"
#include "tests/game/support/GameScene.h"

namespace stagebench {
namespace {

constexpr int STAGES[] = {11, 41, 150, 1};
constexpr int STAGE_COUNT = sizeof STAGES / sizeof STAGES[0];

struct Build {
    int stage = 0;
    double ms = 0.0;
    int patterns = 0;
    std::vector<RawBody> rest;   // the scene's other bodies, already there
    std::vector<RawBody> added;  // what the build made
};

// Whether the body's object is on its way out (an instance of the stage torn down).
bool Leaving(const b2Body& body) {
    const b2Fixture* fixture = body.GetFixtureList();
    const engine::Collider2D* collider =
        fixture ? engine::PhysicsWorld::ColliderOf(fixture) : nullptr;
    for (const engine::GameObject* object = collider ? collider->gameObject : nullptr; object;
         object = object->Parent()) {
        if (object->IsDestroyPending()) return true;
    }
    return false;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int RunStageBuilds(gametest::GameScene& game) {
    const int cycles = bench::UnderValgrind() ? 2 : 12;
    GameManager& gm = *game.gm;
    // The play objects (slots, walls, goal) are only active in play: show them as the ready
    // state does; that builds stage 1 once.
    gm.SetStateByIdx(static_cast<int>(PlayerState::READY));
    game.Frames(5);
    b2World& world = game.Modules().Physics().Internals().World();

    std::vector<Build> builds;
    builds.reserve(static_cast<std::size_t>(cycles * STAGE_COUNT));
    {
        bench::Phase phase("ours_build", cycles * STAGE_COUNT);
        for (int cycle = 0; cycle < cycles; ++cycle) {
            for (const int stage : STAGES) {
                std::unordered_set<const b2Body*> before;
                {
                    Uncounted setUp;
                    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
                        before.insert(body);
                }
                const auto start = std::chrono::steady_clock::now();
                gm.currStage = stage;
                gm.bgIdx = GameManager::BackgroundSetIndex(stage);
                gm.ResetPatterns();
                gm.SetPatterns();
                const auto end = std::chrono::steady_clock::now();
                Uncounted after;
                Build build;
                build.stage = stage;
                build.ms = std::chrono::duration<double, std::milli>(end - start).count();
                build.patterns = static_cast<int>(gm.patterns_Instant.size());
                for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
                    // The old stage's bodies leave at the end of the frame; a raw program
                    // would have freed them before building, so they are in neither list.
                    if (Leaving(*body)) continue;
                    (before.count(body) ? build.rest : build.added).push_back(Describe(*body));
                }
                builds.push_back(std::move(build));
                game.Frames(2);
            }
        }
    }
    {
        bench::Phase phase("raw_build", static_cast<std::int64_t>(builds.size()));
        for (const Build& build : builds) {
            std::unique_ptr<b2World> raw;
            {
                Uncounted setUp;
                raw = std::make_unique<b2World>(world.GetGravity());
                for (const RawBody& body : build.rest)
                    Make(*raw, body);
            }
            for (const RawBody& body : build.added)
                Make(*raw, body);
            Uncounted tearDown;
            raw.reset();
        }
    }

    double worst = 0.0, worstFirst = 0.0;
    for (int s = 0; s < STAGE_COUNT; ++s) {
        std::vector<double> ms;
        const Build* first = nullptr;
        for (const Build& build : builds) {
            if (build.stage != STAGES[s]) continue;
            if (!first) first = &build;
            ms.push_back(build.ms);
        }
        const double median = Median(ms);
        worst = std::max(worst, median);
        worstFirst = std::max(worstFirst, first->ms);
        std::printf(
            "work: stage %d: %d patterns, %zu bodies and %d fixtures made (first build), %zu "
            "bodies already in the world; %.3f ms median over %zu builds, %.3f ms first\n",
            STAGES[s], first->patterns, first->added.size(), FixtureCount(first->added),
            first->rest.size(), median, ms.size(), first->ms);
    }
    bench::Ratio("stage_build_ratio_vs_raw", "ours_build", "raw_build");
    if (!bench::UnderValgrind()) {
        bench::Figure("stage_build_max_ms", worst, "ms");
        bench::Figure("stage_build_first_max_ms", worstFirst, "ms");
    }
    return 0;
}

}  // namespace stagebench
