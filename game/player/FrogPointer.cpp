// What the aiming pointer tells the player: how strong the throw is, and whether a release
// would throw at all. Out of the egg a drag too short (or aimed down) throws nothing; the
// pointer says so before the release, and the release says so after.

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/player/Frog.h"

namespace {

// An aim that would throw nothing: the pointer keeps this share of its colour and opacity.
constexpr float WEAK_AIM_SHADE = 0.45f;
constexpr float WEAK_AIM_OPACITY = 0.4f;
// The click of a release that threw nothing, quieter than the buttons'.
constexpr float TOO_WEAK_VOLUME = 0.35f;

}  // namespace

bool Frog::AimWouldThrow() const {
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->_playerState != PlayerState::READY) return true;
    const bool upward = glm::dot(VECTOR2_UP, glm::vec2(fireDir.x, fireDir.y)) >= 0.0f;
    return upward && firePower >= STARTING_FORCE_MIN;
}

void Frog::ShowAimStrength() {
    if (!shaftRenderer_.Get()) {
        if (engine::Transform* shaft = pointerBody.Get()) {
            shaftRenderer_ = shaft->gameObject->GetComponentInChildren<engine::SpriteRenderer>();
            if (engine::SpriteRenderer* r = shaftRenderer_.Get()) shaftColor_ = r->color;
        }
        if (engine::Transform* head = pointerHead.Get()) {
            headRenderer_ = head->gameObject->GetComponent<engine::SpriteRenderer>();
            if (engine::SpriteRenderer* r = headRenderer_.Get()) headColor_ = r->color;
        }
    }
    const bool throws = AimWouldThrow();
    if (engine::SpriteRenderer* shaft = shaftRenderer_.Get()) {
        shaft->color = throws ? shaftColor_
                              : glm::vec4(glm::vec3(shaftColor_) * WEAK_AIM_SHADE,
                                          shaftColor_.a * WEAK_AIM_OPACITY);
    }
    // No arrowhead on a pointer of no length (resting on the egg) or on an aim that throws
    // nothing.
    if (engine::Transform* head = pointerHead.Get())
        head->gameObject->SetActive(perc > 0.0f && throws);
}

void Frog::TooWeakCue() {
    PlaceEffect(EFFECT_TOO_WEAK, transform->Position());
    SoundManager* sound = SoundManager::Instance();
    GameManager* gm = GameManager::Instance();
    if (!sound || !gm) return;
    if (auto clip = gm->SoundEffect(SoundType::BUTTON_CLOSE)) sound->Play(clip, TOO_WEAK_VOLUME);
}
