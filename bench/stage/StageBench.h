#pragma once
// The stage scenarios: building stages from the archives' templates, a playing frame on the
// tallest stage, and the game binary's start to an interactive main menu. Each prints the work
// it did beside its figures.

#include <cstdint>
#include <vector>

#include <box2d/box2d.h>
#include <valgrind/callgrind.h>

namespace gametest {
class GameScene;
}

namespace stagebench {

// Leaves the enclosed work out of the phase's instruction count (balanced toggles, so it is
// harmless outside a phase too). Nested ones, and ones inside work already left out, do
// nothing: callgrind's request flips counting rather than switching it off.
class Uncounted {
public:
    Uncounted() : owner_(!off_) {
        if (!owner_) return;
        off_ = true;
        CALLGRIND_TOGGLE_COLLECT;
    }
    ~Uncounted() {
        if (!owner_) return;
        CALLGRIND_TOGGLE_COLLECT;
        off_ = false;
    }
    Uncounted(const Uncounted&) = delete;
    Uncounted& operator=(const Uncounted&) = delete;

private:
    static inline bool off_ = false;
    bool owner_;
};

// A Box2D body as plain data (shape geometry as points), so a raw program can make it again
// the way it would from its own data: polygons through b2PolygonShape::Set, chains through
// CreateChain/CreateLoop.
struct RawFixture {
    b2Shape::Type type = b2Shape::e_circle;
    std::vector<b2Vec2> points;  // polygon, chain or edge vertices; the circle's centre
    b2Vec2 ghost[2]{};           // edge and open chain neighbours
    float radius = 0.0f;
    bool loop = false;
    bool oneSided = false;
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
    bool isSensor = false;
};
struct RawBody {
    b2BodyDef def;
    std::vector<RawFixture> fixtures;
    bool hasMass = false;
    b2MassData mass{};
};

RawBody Describe(const b2Body& body);
b2Body* Make(b2World& world, const RawBody& body);
int FixtureCount(const std::vector<RawBody>& bodies);

// Each returns 0, or 1 after printing why the scenario could not run.
int RunStageBuilds(gametest::GameScene& game);
int RunStageFrame(gametest::GameScene& game);
int RunColdStart();

}  // namespace stagebench
