#pragma once
// CoinCounter: a coin counter that follows the purse. When the coins change it counts to the
// new value over COUNT_TIME real seconds and pops a little, so a reward or a purchase is seen
// to land. Put it on the object of the Text it drives.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class CoinCounter final : public engine::Behaviour {
public:
    static constexpr float COUNT_TIME = 0.45f;
    static constexpr float POP_SCALE = 1.15f;

    // The value shown now.
    int Shown() const { return shown_; }

    void OnEnable() override;
    void Update() override;

private:
    void Show(int value);

    engine::Ref<engine::Text> text_;
    int shown_ = 0;
    int from_ = 0;
    int target_ = 0;
    float elapsed_ = COUNT_TIME;
};
