#pragma once
// A runtime with a physics world stepped once per frame (0.02 s), and a behaviour that writes
// down every contact callback it receives.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Probe.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/LogCapture.h"

namespace physicstest {

// Records "enter NAME", "exit NAME" and "hit NAME" (the other object's name), and can act
// inside a trigger enter.
class ContactLog : public engine::Behaviour {
public:
    std::vector<std::string> events;
    std::vector<std::string>* journal = nullptr;  // a copy that outlives the object
    std::function<void(engine::Collider2D& other)> onEnter;
    engine::Collision2D lastHit;
    std::string lastHitTag;

    void OnTriggerEnter2D(engine::Collider2D& other) override {
        Record("enter " + other.gameObject->name);
        if (onEnter) {
            auto action = onEnter;  // the action may destroy this object
            action(other);
        }
    }
    void OnTriggerExit2D(engine::Collider2D& other) override {
        Record("exit " + other.gameObject->name);
    }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override {
        Record("hit " + collision.gameObject->name);
        lastHit = collision;
        lastHitTag = collision.collider->gameObject->tag;
    }
    void Record(std::string line) {
        if (journal) journal->push_back(line);
        events.push_back(std::move(line));
    }
    std::string Joined() const {
        std::string out;
        for (const auto& e : events)
            out += (out.empty() ? "" : ", ") + e;
        return out;
    }
};

// Warnings and errors only.
struct LogCapture : testsupport::LogCapture {
    LogCapture() : testsupport::LogCapture(engine::LogLevel::Warning) {}
};

inline engine::Physics2D::Settings Gravity(glm::vec2 gravity) {
    engine::Physics2D::Settings settings;
    settings.gravity = gravity;
    return settings;
}

class PhysicsFixture : public enginetest::RuntimeFixture {
public:
    explicit PhysicsFixture(glm::vec2 gravity = {0.0f, -9.81f}) : physics(Gravity(gravity)) {
        engine::Time::fixedDeltaTime = 0.02f;
        runtime.AddModule(physics);
    }
    ~PhysicsFixture() { runtime.RemoveModule(physics); }

    // One frame of 0.02 s: exactly one fixed step each.
    void Steps(int count) { Frames(count, 0.02f); }

    engine::Physics2D physics;
};

inline engine::GameObject* Make(const std::string& name, glm::vec2 position,
                                engine::Transform* parent = nullptr) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    object->transform->SetLocalPosition({position.x, position.y, 0.0f});
    return object;
}

inline engine::RigidBody2D* AddBody(
    engine::GameObject* object, engine::RigidBodyType2D type = engine::RigidBodyType2D::Dynamic) {
    auto* body = object->AddComponent<engine::RigidBody2D>();
    body->SetBodyType(type);
    return body;
}

inline engine::CircleCollider2D* AddCircle(engine::GameObject* object, float radius,
                                           bool trigger = false) {
    auto* circle = object->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetTrigger(trigger);
    return circle;
}

inline engine::BoxCollider2D* AddBox(engine::GameObject* object, glm::vec2 size,
                                     bool trigger = false) {
    auto* box = object->AddComponent<engine::BoxCollider2D>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return box;
}

}  // namespace physicstest
