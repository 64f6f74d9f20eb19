/*
 * Drives one card from locked to owned. Awake finds the skin and the card's parts, Start colours
 * the figure and hides the lock of an owned skin. On a purchase, Unlock starts the lock's
 * animation, IsUnlockComplete is polled until it ends, and UpdateSkinColor then brings full
 * colour.
 */
#include "game/shop/SkinInfo.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/shop/SkinCatalog.h"

void SkinInfo::Fields(engine::FieldVisitor& f) {
    f.Field("skin", skinAsset);
    f.Field("skinRd", skinRd);
    f.Field("lockAnim", lockAnim);
    f.Optional("glow", glow);
}

void SkinInfo::Awake() {
    if (!skin && !skinAsset.empty()) skin = SkinCatalog::Get(skinAsset);
    if (!skin)
        engine::LogError("SkinInfo %s: skin '%s' could not be read; the card shows no skin",
                         gameObject->Path().c_str(), skinAsset.c_str());
    skelRd = gameObject->GetComponentInChildren<engine::SkeletonRenderer>(true);
    // Read before the card is ever lifted, so it is the place to return to.
    if (engine::Transform* card = skinRd.Get()) homeIndex_ = card->GetSiblingIndex();
}

void SkinInfo::Start() {
    // Must come first: it sets the isPurchased flag that UpdateLockState reads.
    UpdateSkinColor();
    UpdateLockState();
}

void SkinInfo::UpdateSkinColor() {
    const GameManager* gm = GameManager::Instance();
    float value = GRAY_SCALE_VALUE;
    if (gm && skin && gm->IsInInventory(*skin)) {
        // The flag is only ever raised here, never cleared.
        isPurchased = true;
        value = ORIGIN_COLOR_VALUE;
    }
    if (engine::SkeletonRenderer* figure = skelRd.Get()) {
        figure->color.r = value;
        figure->color.g = value;
        figure->color.b = value;
    }
}

void SkinInfo::UpdateLockState() {
    if (!isPurchased) return;
    if (engine::Animator* lock = lockAnim.Get()) lock->gameObject->SetActive(false);
}

void SkinInfo::Unlock() {
    engine::Animator* lock = lockAnim.Get();
    if (!lock) {
        engine::LogError("SkinInfo %s: no lock to break open", gameObject->Path().c_str());
        return;
    }
    lock->SetTrigger(HASH_UNLOCK);
}

// Answers true once: that call hides the lock, and a hidden lock gives false afterwards.
bool SkinInfo::IsUnlockComplete() {
    engine::Animator* lock = lockAnim.Get();
    if (!lock || !lock->gameObject->ActiveInHierarchy()) return false;
    const engine::AnimatorStateInfo info = lock->GetCurrentAnimatorStateInfo(0);
    // normalizedTime counts clip lengths, so 0.4 is still running and 1.02 is past the end. The
    // name test keeps another state's time from counting.
    if (!info.IsName(UNLOCK_NAME) || info.normalizedTime <= 1.0f) return false;
    lock->gameObject->SetActive(false);
    return true;
}

void SkinInfo::SetLayerOnTopOrDown(bool isOnTop) {
    // Called for every far card every frame: only a change moves the card.
    if (isOnTop == onTop_) return;
    onTop_ = isOnTop;
    if (engine::GameObject* light = glow.Get()) light->SetActive(isOnTop);
    engine::Transform* card = skinRd.Get();
    if (!card) return;
    if (isOnTop)
        card->SetAsLastSibling();
    else if (homeIndex_ >= 0)
        card->SetSiblingIndex(homeIndex_);
}
