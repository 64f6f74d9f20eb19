/*
 * Awake caches the animator that OnEnable then uses, so Awake has to run first. On contact with
 * the frog the coin is counted through the game manager, a pooled burst is placed where the coin
 * is, and the coin deactivates itself.
 */
#include "game/obstacles/Coin.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/core/GameManager.h"
#include "game/player/ObjectPoolManager.h"

void Coin::Fields(engine::FieldVisitor&) {}

void Coin::Awake() {
    tr = transform;
    anim = GetComponent<engine::Animator>();
    if (!anim.Get())
        engine::LogWarning("Coin %s: no Animator on the object; it does not spin",
                           gameObject->Path().c_str());
}

void Coin::OnEnable() {
    // Redrawn at each enabling, so a coin shown again may spin at another pace, from 0.8 to 1.2.
    if (engine::Animator* animator = anim.Get())
        animator->SetFloat(HASH_SPEED, engine::Random::Range(SPEED_MIN, SPEED_MAX));
}

void Coin::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(FROG_TAG)) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::LogError("Coin %s: no game manager to count the coin; it stays",
                         gameObject->Path().c_str());
        return;
    }
    // Counted before the burst is looked up, so a missing pool costs the effect but not the coin.
    gm->GetCoin();

    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    if (engine::GameObject* burst = pools ? pools->Get(EFFECT_GETCOIN) : nullptr) {
        burst->transform->SetPosition(transform->Position());
    } else if (!reportedNoEffect_) {
        // Set per coin and not cleared here, so each coin warns at most once.
        reportedNoEffect_ = true;
        engine::LogWarning("Coin %s: no \"Effect_Getcoin\" pool; the pickup shows no burst",
                           gameObject->Path().c_str());
    }
    // Hidden, it takes no further contact: one coin per pickup.
    gameObject->SetActive(false);
}
