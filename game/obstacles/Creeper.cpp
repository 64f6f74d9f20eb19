/*
 * Start caches the Animator, and each entry of the frog into the trigger fires its wave; without
 * an Animator the contact does nothing.
 */
#include "game/obstacles/Creeper.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

void Creeper::Fields(engine::FieldVisitor&) {}

void Creeper::Start() {
    anim = GetComponent<engine::Animator>();
    if (!anim.Get())
        engine::LogWarning("Creeper %s: no Animator on the object; it cannot wave",
                           gameObject->Path().c_str());
}

void Creeper::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(FROG_TAG)) return;
    // Fired on entry, so a frog that stays inside does not repeat it.
    if (engine::Animator* animator = anim.Get()) animator->SetTrigger(HASH_WAVE);
}
