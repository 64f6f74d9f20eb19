/*
 * Animates a displayed number towards the purse by polling it each frame. Update notices a new
 * balance, restarts the clock and blends from the number on screen to the new one. Show writes
 * each number and remembers it, so a change that arrives in the middle of a count carries on from
 * there without a jump.
 */
#include "game/shop/CoinCounter.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/BlurTransition.h"
#include "game/core/GameManager.h"

void CoinCounter::OnEnable() {
    // A screen that opens shows the purse as it is; only changes seen here count up.
    const GameManager* gm = GameManager::Instance();
    target_ = from_ = gm ? gm->CurrCoin() : 0;
    // A clock already at its end keeps Update idle until the balance differs from target_.
    elapsed_ = COUNT_TIME;
    Show(target_);
    transform->SetLocalScale(glm::vec3(1.0f));
}

void CoinCounter::Update() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->CurrCoin() != target_) {
        from_ = shown_;
        target_ = gm->CurrCoin();
        elapsed_ = 0.0f;
    }
    if (elapsed_ >= COUNT_TIME) return;
    elapsed_ = std::min(elapsed_ + engine::Time::unscaledDeltaTime, COUNT_TIME);
    const float t = elapsed_ / COUNT_TIME;
    const double value = from_ + (static_cast<double>(target_) - from_) * SmootherStep(t);
    Show(elapsed_ >= COUNT_TIME ? target_ : static_cast<int>(std::lround(value)));
    // Half a sine wave: the scale is 1 at t = 0, 1.15 at t = 0.5 and practically 1 again at t = 1.
    const float pop = 1.0f + (POP_SCALE - 1.0f) * std::sin(t * 3.14159265f);
    transform->SetLocalScale(glm::vec3(pop, pop, 1.0f));
}

void CoinCounter::Show(int value) {
    shown_ = value;
    if (!text_.Get()) text_ = gameObject->GetComponent<engine::Text>();
    if (engine::Text* text = text_.Get()) text->SetText(std::to_string(value));
}
