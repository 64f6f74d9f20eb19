/*
 * Answers the frog's entry in a fixed order: sound, animation, burst, haptic pulse and last the
 * throw. Each effect is skipped on its own when what it needs is missing, so the throw does not
 * depend on them. Start caches the Animator used at contact.
 */
#include "game/obstacles/JumpingBlock.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/core/AndroidManager.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/player/Frog.h"
#include "game/player/ObjectPoolManager.h"

void JumpingBlock::Fields(engine::FieldVisitor& f) {
    f.Field("jumpingPower", jumpingPower);
    f.Field("particlePoint", particlePoint);
}

void JumpingBlock::Start() {
    tr = transform;
    anim = gameObject->GetComponentInChildren<engine::Animator>(true);
    if (!anim.Get())
        engine::LogWarning(
            "JumpingBlock %s: no Animator on the block or its children; it "
            "throws without springing",
            gameObject->Path().c_str());
}

void JumpingBlock::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(FROG_TAG)) return;

    if (SoundManager* sound = SoundManager::Instance()) {
        if (GameManager* gm = GameManager::Instance())
            sound->PlayProtected(gm->SoundEffect(SoundType::JUMPING_BLOCK), 0.0f);
    }
    if (engine::Animator* animator = anim.Get()) animator->SetTrigger(HASH_JUMP);

    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    engine::GameObject* burst = pools ? pools->Get(JUMP_PARTICLE_NAME) : nullptr;
    if (burst) {
        const engine::Transform* point = particlePoint.Get();
        // An unset particlePoint puts the burst at the block's own position.
        burst->transform->SetPosition(point ? point->Position() : transform->Position());
    } else if (!reportedNoParticle_) {
        reportedNoParticle_ = true;
        engine::LogWarning("JumpingBlock %s: no \"Jump_Particle\" pool; the throw shows no burst",
                           gameObject->Path().c_str());
    }

    // The vibration choice is read from the sound manager, so without one there is no pulse.
    if (SoundManager* sound = SoundManager::Instance(); sound && sound->IsViberationOn())
        AndroidManager::HapticFeedback();

    // Searched upwards because the tagged collider may sit on a child of the object that carries
    // Frog.
    Frog* frog = other.gameObject->GetComponentInParent<Frog>();
    if (!frog) {
        if (!reportedNoFrog_) {
            // Kept apart from the particle flag, so one report does not silence the other. The
            // effects above have already played by now.
            reportedNoFrog_ = true;
            engine::LogError("JumpingBlock %s: %s is tagged FROG but has no Frog to throw",
                             gameObject->Path().c_str(), other.gameObject->Path().c_str());
        }
        return;
    }
    // Transform::Up ignores a mirrored parent; the vector keeps the mirror, as the block looks.
    glm::vec3 up = transform->TransformVector({0.0f, 1.0f, 0.0f});
    // The vector carries the block's scale, which is divided out so that size does not change the
    // force: a y scale of 2 gives (0, 2, 0), length 2, and so (0, 1, 0). A y scale of -1 stays (0,
    // -1, 0) and throws downwards.
    const float length = glm::length(up);
    // A block scaled to zero has no direction, and dividing by its length would give NaN; it
    // throws straight up instead.
    up = length > 0.0f ? up / length : glm::vec3(0.0f, 1.0f, 0.0f);
    frog->Jump(up, jumpingPower, transform->Position());
}
