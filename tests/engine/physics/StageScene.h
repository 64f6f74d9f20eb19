#pragma once
// A scene shaped like a built stage, for the physics benchmark and tests: a 10.8 x 300 column
// with walls, static pieces in ten patterns (every other one mirrored), moving and rotating
// kinematic pieces (some carrying coins), a lane of coin triggers up the middle, fish that
// swim across, and one dynamic frog. Deterministic: the same build and the same motion for a
// step index every time.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

namespace stagescene {

constexpr float COLUMN_HALF_WIDTH = 5.4f;
constexpr float COLUMN_HEIGHT = 300.0f;
constexpr int PATTERNS = 10;
constexpr float PATTERN_HEIGHT = COLUMN_HEIGHT / PATTERNS;
constexpr int STATIC_PIECES_PER_PATTERN = 12;  // with the two walls and the floor: 123 fixtures
constexpr int LANE_COINS = 56;                 // and 4 carried by rotating pieces: 60 coins
constexpr int FISH = 6;

// Counts the frog's trigger and collision contacts, as coins and the frog's bounce do.
class ContactCounter : public engine::Behaviour {
public:
    int triggers = 0;
    int collisions = 0;
    void OnTriggerEnter2D(engine::Collider2D& other) override {
        if (other.CompareTag("FROG") || CompareTag("FROG")) ++triggers;
    }
    void OnCollisionEnter2D(const engine::Collision2D&) override { ++collisions; }
};

struct Scene {
    engine::GameObject* frog = nullptr;
    engine::RigidBody2D* frogBody = nullptr;
    ContactCounter* frogCounter = nullptr;
    std::vector<ContactCounter*> coinCounters;
    std::vector<engine::Transform*> sweepers;  // kinematic, slide across the column
    std::vector<engine::Transform*> rotators;  // kinematic, turn on the spot
    std::vector<engine::Transform*> fish;      // no body: their own static bodies follow them
    std::vector<engine::RigidBody2D*> movingBodies;
    std::vector<engine::Collider2D*> fishColliders;
    std::vector<engine::Transform*> drawn;  // everything that moves, as the renderer reads it

    // The pattern movers' work for one fixed step: positions and rotations written to the
    // transforms, as scripts do.
    void Move(int step, float dt) const {
        const float t = static_cast<float>(step) * dt;
        for (std::size_t i = 0; i < sweepers.size(); ++i) {
            const glm::vec3 p = sweepers[i]->LocalPosition();
            const float x =
                3.2f * std::sin(t * (0.8f + 0.1f * static_cast<float>(i)) + static_cast<float>(i));
            sweepers[i]->SetLocalPosition({x, p.y, p.z});
        }
        for (std::size_t i = 0; i < rotators.size(); ++i) {
            const float degrees = (i % 2 ? -40.0f : 60.0f) * t;
            rotators[i]->SetLocalEulerAngles({0, 0, degrees});
        }
        for (std::size_t i = 0; i < fish.size(); ++i) {
            const glm::vec3 p = fish[i]->LocalPosition();
            const float x = 4.6f * std::sin(t * 0.5f + static_cast<float>(i));
            fish[i]->SetLocalPosition({x, p.y, p.z});
        }
    }

    // The throw that keeps the frog flying: every 60 steps, velocity zero and one impulse.
    static bool ThrowAt(int step, glm::vec2& impulse) {
        if (step % 60 != 0) return false;
        const int k = step / 60;
        impulse = {static_cast<float>((k * 7) % 11) - 5.0f, 14.0f + static_cast<float>(k % 5)};
        return true;
    }
};

inline engine::GameObject* Child(const char* name, engine::Transform* parent, glm::vec2 at) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform->SetLocalPosition({at.x, at.y, 0.0f});
    return object;
}

inline Scene Build() {
    Scene scene;
    std::uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    engine::GameObject* stage = engine::GameObject::Create("Stage");
    for (float side : {-1.0f, 1.0f}) {
        engine::GameObject* wall = Child("Wall", stage->transform, {side * 5.6f, 150.0f});
        wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, COLUMN_HEIGHT});
    }
    Child("Floor", stage->transform, {0.0f, -0.5f})
        ->AddComponent<engine::BoxCollider2D>()
        ->SetSize({10.8f, 1.0f});

    for (int p = 0; p < PATTERNS; ++p) {
        engine::GameObject* slot = Child("Slot", stage->transform, {0, PATTERN_HEIGHT * p + 6});
        engine::GameObject* pattern = Child("Pattern", slot->transform, {0, 0});
        if (p % 2) pattern->transform->SetLocalScale({-1, 1, 1});
        for (int i = 0; i < STATIC_PIECES_PER_PATTERN; ++i) {
            // Pieces at the sides, leaving the middle lane to the coins.
            const float side = i % 2 ? -1.0f : 1.0f;
            engine::GameObject* piece =
                Child("Block", pattern->transform,
                      {side * next(1.6f, 4.6f), next(0.0f, PATTERN_HEIGHT - 6.0f)});
            piece->transform->SetLocalEulerAngles({0, 0, next(-30.0f, 30.0f)});
            if (i % 3 == 0) {
                piece->AddComponent<engine::PolygonCollider2D>()->SetPoints(
                    {{-0.6f, -0.4f}, {0.7f, -0.4f}, {-0.6f, 0.5f}});
            } else {
                piece->AddComponent<engine::BoxCollider2D>()->SetSize(
                    {next(0.5f, 1.4f), next(0.3f, 0.8f)});
            }
            piece->GetComponent<engine::Collider2D>()->SetMaterial({0.4f, 0.3f});
        }
        // A piece sliding across, and one turning at a side.
        engine::GameObject* sweeper = Child("Sweeper", pattern->transform, {0, 12.0f});
        scene.movingBodies.push_back(sweeper->AddComponent<engine::RigidBody2D>());
        scene.movingBodies.back()->SetBodyType(engine::RigidBodyType2D::Kinematic);
        sweeper->AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, 0.3f});
        scene.sweepers.push_back(sweeper->transform);
        engine::GameObject* rotator = Child("Rotator", pattern->transform, {3.0f, 20.0f});
        scene.movingBodies.push_back(rotator->AddComponent<engine::RigidBody2D>());
        scene.movingBodies.back()->SetBodyType(engine::RigidBodyType2D::Kinematic);
        rotator->AddComponent<engine::BoxCollider2D>()->SetSize({2.4f, 0.25f});
        scene.rotators.push_back(rotator->transform);
        if (p < 4) {  // carried coins: shapes of the rotator's body
            engine::GameObject* coin = Child("Coin", rotator->transform, {1.0f, 0.0f});
            coin->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
            coin->GetComponent<engine::CircleCollider2D>()->SetTrigger(true);
            scene.coinCounters.push_back(coin->AddComponent<ContactCounter>());
        }
    }
    for (int i = 0; i < LANE_COINS; ++i) {
        engine::GameObject* coin =
            Child("Coin", stage->transform, {0.0f, 4.0f + 5.3f * static_cast<float>(i)});
        auto* circle = coin->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(0.3f);
        circle->SetTrigger(true);
        scene.coinCounters.push_back(coin->AddComponent<ContactCounter>());
    }
    for (int i = 0; i < FISH; ++i) {
        engine::GameObject* fish = Child("Fish", stage->transform, {0.0f, 9.0f + 11.0f * i});
        fish->transform->SetLocalScale({i % 2 ? -1.0f : 1.0f, 1.0f, 1.0f});
        auto* circle = fish->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(0.4f);
        circle->SetTrigger(true);
        scene.fish.push_back(fish->transform);
        scene.fishColliders.push_back(circle);
    }

    scene.frog = Child("Frog", nullptr, {0.0f, 2.0f});
    scene.frog->tag = "FROG";
    scene.frogBody = scene.frog->AddComponent<engine::RigidBody2D>();
    auto* circle = scene.frog->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(0.35f);
    circle->SetMaterial({0.4f, 0.3f});
    scene.frogCounter = scene.frog->AddComponent<ContactCounter>();
    for (auto* list : {&scene.sweepers, &scene.rotators, &scene.fish}) {
        for (engine::Transform* t : *list) {
            scene.drawn.push_back(t);
            for (std::size_t i = 0; i < t->ChildCount(); ++i)
                scene.drawn.push_back(t->GetChild(i));
        }
    }
    scene.drawn.push_back(scene.frog->transform);
    return scene;
}

}  // namespace stagescene
