#pragma once
// Keeps the frog in the air for the playing-frame benchmarks: thrown up again, leaning left and
// right in turn, whenever it is back down near the lily pad.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/Physics2D.h"
#include "game/player/Frog.h"

namespace gametest {

class FrogThrower {
public:
    static constexpr float THROW_POWER = 14.0f;

    explicit FrogThrower(Frog& frog) : frog_(frog), body_(*frog.rb.Get()) {}

    // Throws when the frog is down and not rising; true when it threw.
    bool Frame() {
        const glm::vec2 at = body_.Position();
        if (at.y >= 4.0f || body_.Velocity().y > 0.0f) return false;
        lean_ = -lean_;
        frog_.Jump(glm::normalize(glm::vec3(lean_, 1.0f, 0.0f)), THROW_POWER);
        ++throws_;
        return true;
    }
    int Throws() const { return throws_; }

private:
    Frog& frog_;
    engine::RigidBody2D& body_;
    float lean_ = 0.15f;
    int throws_ = 0;
};

}  // namespace gametest
