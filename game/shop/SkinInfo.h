#pragma once
// SkinInfo: one card of the skin carousel. It shows its skin's frog in full colour once the
// skin is owned and darkened to 35 % before, hides its lock when the skin is owned at first
// sight, breaks the lock open (the lock's "unlock" clip) when the skin is bought, and lifts its
// card above its neighbours while it is centred.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Hash.h"
#include "engine/core/Object.h"
#include "game/data/SkinData.h"

namespace engine {
class Animator;
class GameObject;
class SkeletonRenderer;
class Transform;
}  // namespace engine

class SkinInfo final : public engine::Behaviour {
public:
    static constexpr float ORIGIN_COLOR_VALUE = 1.0f;
    static constexpr float GRAY_SCALE_VALUE = 0.35f;
    static constexpr std::string_view UNLOCK_NAME = "unlock";
    static constexpr int HASH_UNLOCK = engine::HashName(UNLOCK_NAME);

    // Scene data: the skin asset this card shows (read from the data archive by name).
    std::string skinAsset;
    std::shared_ptr<const SkinData> skin;
    bool isPurchased = false;
    engine::Ref<engine::SkeletonRenderer> skelRd;  // the card's frog, found among its children
    // The card whose drawing order lifts it above its neighbours (its place among its
    // siblings: last while on top, its own place otherwise).
    engine::Ref<engine::Transform> skinRd;
    engine::Ref<engine::Animator> lockAnim;  // its object is the lock
    // Optional: a glow behind the card while it is centred, so the card the buttons act on
    // stands out.
    engine::Ref<engine::GameObject> glow;

    bool IsPurchased() const { return isPurchased; }
    // Full colour and isPurchased once the skin is owned; 35 % otherwise.
    void UpdateSkinColor();
    // A card whose skin is owned hides its lock (at first activation only).
    void UpdateLockState();
    void Unlock();
    // The lock's "unlock" clip has run past its end; the lock is hidden then.
    bool IsUnlockComplete();
    void SetLayerOnTopOrDown(bool isOnTop);
    // 1 while lifted above the neighbours, else 0.
    int SortingOrder() const { return onTop_ ? 1 : 0; }

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    bool onTop_ = false;
    int homeIndex_ = -1;  // the card's own place among its siblings
};
