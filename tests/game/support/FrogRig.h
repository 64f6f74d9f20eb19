#pragma once
// A frog built in code the way the game scene lays it out: a body and circle collider on the
// frog's object, a "Body" child for the picture, a "Trail", and the aiming pointer (a "Shaft"
// with its "Tip", and a "Head"), with the Frog component's references to them set. The object
// is left inactive so that each test adds its own parts (a skeleton, an animator, mass) before
// SetActive(true) wakes the frog.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/Enums.h"
#include "game/player/Frog.h"

namespace gametest {

struct FrogRig {
    engine::GameObject* object = nullptr;
    engine::RigidBody2D* body = nullptr;
    engine::CircleCollider2D* collider = nullptr;
    engine::GameObject* frogBody = nullptr;
    engine::GameObject* trail = nullptr;
    engine::TrailRenderer* trailRenderer = nullptr;
    engine::GameObject* pointer = nullptr;
    engine::GameObject* shaft = nullptr;
    engine::GameObject* tip = nullptr;
    engine::GameObject* head = nullptr;
    Frog* frog = nullptr;
};

inline FrogRig MakeFrogRig(float radius = 0.3f) {
    FrogRig rig;
    rig.object = engine::GameObject::Create("Frog");
    rig.object->SetActive(false);
    rig.object->tag = std::string(FROG_TAG);
    rig.body = rig.object->AddComponent<engine::RigidBody2D>();
    rig.collider = rig.object->AddComponent<engine::CircleCollider2D>();
    rig.collider->SetRadius(radius);
    rig.frogBody = engine::GameObject::Create("Body", rig.object->transform);
    rig.trail = engine::GameObject::Create("Trail", rig.object->transform);
    rig.trailRenderer = rig.trail->AddComponent<engine::TrailRenderer>();
    rig.pointer = engine::GameObject::Create("Pointer", rig.object->transform);
    rig.shaft = engine::GameObject::Create("Shaft", rig.pointer->transform);
    rig.tip = engine::GameObject::Create("Tip", rig.shaft->transform);
    rig.head = engine::GameObject::Create("Head", rig.pointer->transform);

    rig.frog = rig.object->AddComponent<Frog>();
    rig.frog->collider = rig.collider;
    rig.frog->frogBody = rig.frogBody->transform;
    rig.frog->pointer = rig.pointer;
    rig.frog->pointerBody = rig.shaft->transform;
    rig.frog->pointerHead = rig.head->transform;
    rig.frog->pointerHeadPos = rig.tip->transform;
    return rig;
}

}  // namespace gametest
