#pragma once
// AutoPlayerAim: the autoplay player's eye. It follows candidate throws of the frog forward in
// time (gravity, drag and the throw's impulse, step by step as the physics world moves the
// body) and asks the physics world, with overlap queries along each path, what the frog would
// touch. It picks the throw that climbs highest before meeting anything solid and never enters
// a deadly area; when every throw is deadly it picks the one that stays alive longest.
//
// A throw sets the frog's velocity to dir x power / mass whatever it was before, so a path
// depends only on where the frog is, never on how it is moving.
//
// Only the main thread calls it, between frames; it changes nothing in the world.

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Collider2D;
class GameObject;
class Physics2D;
}  // namespace engine

// The frog's body as the planner sees it.
struct ThrowBody {
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};  // its motion now (for DangerAhead)
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float radius = 0.45f;
    glm::vec2 gravity{0.0f, -9.81f};
    // The frog's own object: its collider is never in the way.
    const engine::GameObject* self = nullptr;
};

// What a path meets first.
struct ThrowPath {
    float gain = 0.0f;            // highest point reached over the start, before a solid
    float deadlyTime = INFINITY;  // seconds until a deadly area is entered; INFINITY: never
    float solidTime = INFINITY;   // seconds until something solid (or a springboard) is met
    glm::vec2 top{0.0f};          // where the highest point is
    bool Deadly() const { return std::isfinite(deadlyTime); }
};

struct ThrowChoice {
    glm::vec2 dir{0.0f, 1.0f};  // unit; zero for a stop (power 0)
    float power = 0.0f;
    float score = 0.0f;
    ThrowPath path;
};

class AutoPlayerAim {
public:
    // The fixed physics step at time scale 1: paths are followed at the step the world uses.
    static constexpr float STEP = 0.02f;
    // Extra clearance kept from deadly areas (moving pieces, the step between queries).
    static constexpr float DEADLY_MARGIN = 0.3f;
    // Throws tried, in degrees from straight up (positive: to the right) and in power.
    static constexpr float ANGLES[] = {0.0f,  10.0f,  -10.0f, 20.0f,  -20.0f, 30.0f, -30.0f,
                                       45.0f, -45.0f, 60.0f,  -60.0f, 75.0f,  -75.0f};
    static constexpr float POWERS[] = {22.5f, 17.0f, 12.0f};

    // What a collider means to the frog.
    enum class Touch { Nothing, Solid, Deadly, Springboard };
    static Touch Classify(const engine::Collider2D& collider, const engine::GameObject* self);

    explicit AutoPlayerAim(engine::Physics2D& physics) : physics_(physics) {}

    // Follows a throw with `velocity` from the body's position for at most `horizon` seconds
    // (a rising path is followed until a little after its top).
    ThrowPath Follow(const ThrowBody& body, glm::vec2 velocity, float horizon);
    // The best throw from where the body is. Throws below `minPower` are not tried; with
    // `allowStop` a tap without a drag (the frog drops) is one of the choices. `rng` only
    // breaks near ties.
    ThrowChoice Choose(const ThrowBody& body, float minPower, bool allowStop, std::mt19937_64& rng);
    // Whether the body's present motion enters a deadly area within `horizon` seconds.
    bool DangerAhead(const ThrowBody& body, float horizon);

    // Overlap queries made so far (for the cost figures).
    std::uint64_t Queries() const { return queries_; }

private:
    // Follow's walk; without stopAfterTop it goes on to the horizon.
    ThrowPath Trace(const ThrowBody& body, glm::vec2 velocity, float horizon, bool stopAfterTop);
    void CollectStartContacts(const ThrowBody& body);
    // What the frog meets at `point`: the worst of Deadly, then Solid/Springboard, else Nothing.
    Touch Probe(const ThrowBody& body, glm::vec2 point);

    engine::Physics2D& physics_;
    std::vector<engine::Collider2D*> hits_;
    // Solid pieces the frog touches where it starts (the pad it sits on): not in the way.
    std::vector<const engine::Collider2D*> startContacts_;
    std::uint64_t queries_ = 0;
};
