#include "game/dev/AutoPlayerAim.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "game/obstacles/Death.h"
#include "game/obstacles/JumpingBlock.h"

namespace {

// How far ahead a throw is followed, and how long after its top (the next throw comes there).
constexpr float HORIZON = 2.6f;
constexpr float FALL_FOLLOW = 0.3f;
// Score terms, in world units of height: a path that ends on a solid is worth a little less
// than an open one of the same height, a top beside a deadly area much less, and the middle of
// the stage is a little better than its sides.
constexpr float SOLID_PENALTY = 0.5f;
constexpr float TOP_CLEARANCE = 1.0f;
constexpr float TOP_DEADLY_PENALTY = 3.0f;
constexpr float CENTRE_WEIGHT = 0.15f;
constexpr float TIE_NOISE = 0.3f;
// A solid counts as touched at the start when it is this close to the frog's circle.
constexpr float START_CONTACT_SLACK = 0.05f;

template <class T>
bool Carries(const engine::GameObject* a, const engine::GameObject* b) {
    return (a && a->GetComponent<T>()) || (b && b->GetComponent<T>());
}

}  // namespace

AutoPlayerAim::Touch AutoPlayerAim::Classify(const engine::Collider2D& collider,
                                             const engine::GameObject* self) {
    const engine::GameObject* object = collider.gameObject;
    // A collider without a body of its own belongs to its body's object as well: the contact
    // handlers of both hear the frog.
    const engine::RigidBody2D* body = collider.AttachedRigidbody();
    const engine::GameObject* owner = body ? body->gameObject : nullptr;
    if (object == self || (owner && owner == self)) return Touch::Nothing;
    if (Carries<Death>(object, owner)) return Touch::Deadly;
    if (collider.IsTrigger())
        return Carries<JumpingBlock>(object, owner) ? Touch::Springboard : Touch::Nothing;
    return Touch::Solid;
}

void AutoPlayerAim::CollectStartContacts(const ThrowBody& body) {
    startContacts_.clear();
    hits_.clear();
    physics_.OverlapCircleAll(body.position, body.radius + START_CONTACT_SLACK, hits_);
    ++queries_;
    for (const engine::Collider2D* collider : hits_) {
        if (Classify(*collider, body.self) == Touch::Solid) startContacts_.push_back(collider);
    }
}

AutoPlayerAim::Touch AutoPlayerAim::Probe(const ThrowBody& body, glm::vec2 point) {
    auto inWay = [this, &body](const engine::Collider2D* collider, Touch touch) {
        if (touch != Touch::Solid && touch != Touch::Springboard) return false;
        return std::find(startContacts_.begin(), startContacts_.end(), collider) ==
               startContacts_.end();
    };
    hits_.clear();
    physics_.OverlapCircleAll(point, body.radius + DEADLY_MARGIN, hits_);
    ++queries_;
    bool solidNear = false;
    for (const engine::Collider2D* collider : hits_) {
        const Touch touch = Classify(*collider, body.self);
        if (touch == Touch::Deadly) return Touch::Deadly;
        solidNear = solidNear || inWay(collider, touch);
    }
    if (!solidNear) return Touch::Nothing;
    // The margin is for deadly areas only: a solid is met where the frog itself touches it,
    // so narrow gaps stay open.
    hits_.clear();
    physics_.OverlapCircleAll(point, body.radius, hits_);
    ++queries_;
    for (const engine::Collider2D* collider : hits_) {
        const Touch touch = Classify(*collider, body.self);
        if (inWay(collider, touch)) return touch;
    }
    return Touch::Nothing;
}

ThrowPath AutoPlayerAim::Follow(const ThrowBody& body, glm::vec2 velocity, float horizon) {
    CollectStartContacts(body);
    return Trace(body, velocity, horizon, true);
}

ThrowPath AutoPlayerAim::Trace(const ThrowBody& body, glm::vec2 velocity, float horizon,
                               bool stopAfterTop) {
    ThrowPath path;
    path.top = body.position;
    glm::vec2 p = body.position;
    glm::vec2 v = velocity;
    const glm::vec2 accel = body.gravity * body.gravityScale;
    // The world's integration: velocity first, then drag, then position.
    const float damping = 1.0f / (1.0f + STEP * std::max(body.linearDrag, 0.0f));
    // Probes this far apart keep the frog's circle covered along the path.
    const float spacing = body.radius + DEADLY_MARGIN;
    float travelled = spacing;
    float falling = 0.0f;
    float t = 0.0f;
    const int steps = static_cast<int>(std::ceil(horizon / STEP));
    for (int k = 0; k < steps; ++k) {
        v = (v + accel * STEP) * damping;
        const glm::vec2 next = p + v * STEP;
        travelled += glm::length(next - p);
        p = next;
        t += STEP;
        if (travelled >= spacing) {
            travelled = 0.0f;
            const Touch touch = Probe(body, p);
            if (touch == Touch::Deadly) {
                path.deadlyTime = t;
                break;
            }
            // Past a bounce the path is the world's guess, not ours.
            if (touch != Touch::Nothing) {
                path.solidTime = t;
                break;
            }
        }
        if (p.y > path.top.y) path.top = p;
        if (stopAfterTop && v.y < 0.0f) {
            falling += STEP;
            if (falling > FALL_FOLLOW) break;
        }
    }
    path.gain = path.top.y - body.position.y;
    return path;
}

ThrowChoice AutoPlayerAim::Choose(const ThrowBody& body, float minPower, bool allowStop,
                                  std::mt19937_64& rng) {
    CollectStartContacts(body);
    std::uniform_real_distribution<float> noise(0.0f, TIE_NOISE);
    const float mass = body.mass > 0.0f ? body.mass : 1.0f;

    ThrowChoice best;
    ThrowChoice longest;  // of the deadly ones, the one that lives longest
    bool haveSafe = false, haveAny = false;
    auto consider = [&](glm::vec2 dir, float power) {
        ThrowChoice choice;
        choice.dir = dir;
        choice.power = power;
        choice.path = Trace(body, dir * (power / mass), HORIZON, true);
        const ThrowPath& path = choice.path;
        float score = path.gain - CENTRE_WEIGHT * std::abs(path.top.x) + noise(rng);
        if (std::isfinite(path.solidTime)) score -= SOLID_PENALTY;
        if (!path.Deadly()) {
            hits_.clear();
            physics_.OverlapCircleAll(path.top, body.radius + TOP_CLEARANCE, hits_);
            ++queries_;
            for (const engine::Collider2D* collider : hits_) {
                if (Classify(*collider, body.self) == Touch::Deadly) {
                    score -= TOP_DEADLY_PENALTY;
                    break;
                }
            }
        }
        choice.score = score;
        if (!path.Deadly()) {
            if (!haveSafe || score > best.score) best = choice;
            haveSafe = true;
        } else if (!haveAny || path.deadlyTime > longest.path.deadlyTime ||
                   (path.deadlyTime == longest.path.deadlyTime && score > longest.score)) {
            longest = choice;
            haveAny = true;
        }
    };
    for (float power : POWERS) {
        if (power < minPower) continue;
        for (float angle : ANGLES) {
            const float radians = glm::radians(angle);
            consider({std::sin(radians), std::cos(radians)}, power);
        }
    }
    if (allowStop) consider({0.0f, 0.0f}, 0.0f);
    return haveSafe ? best : longest;
}

bool AutoPlayerAim::DangerAhead(const ThrowBody& body, float horizon) {
    CollectStartContacts(body);
    return Trace(body, body.velocity, horizon, false).Deadly();
}
