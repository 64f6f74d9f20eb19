#pragma once
// ProgressRadial: the revive offer's countdown ring. Whenever its object is shown the ring
// starts full and empties over timeToComplete seconds of real time (so it runs at any time
// scale); empty, it tells the controller to dim the offer. Hidden, it stops; shown again, it
// starts afresh.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

class ProgressRadial final : public engine::Behaviour {
public:
    static constexpr float PERC_MAX = 1.0f;

    float timeToComplete = 3.0f;
    engine::Ref<engine::Image> radialImg;  // its own image, found at creation

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    engine::Routine Countdown(float time);
};
