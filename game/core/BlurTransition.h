#pragma once
// BlurTransition: raises and lowers a screen blur over a short moment of real time, so a menu
// eases in over the game picture and out again. It sits on the blur's own object; the play
// state picks the pace (slower at game over) and how often the blur steps.
//
// One transition at a time: a request while one runs is dropped. A lowering ends by switching
// the blur off; so does ResetBlur, at once, which also ends a transition under way.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class FieldVisitor;
class ScreenBlur;
}  // namespace engine

class BlurTransition final : public engine::Behaviour {
public:
    static constexpr int MAX_ITERATIONS = 6;
    static constexpr float MAX_DIM_ALPHA = 0.2f;
    // Progress per real second: 0.1 s, or 0.2 s at game over.
    static constexpr float SPEED = 10.0f;
    static constexpr float GAMEOVER_SPEED = 5.0f;
    static constexpr engine::RealSeconds WS{0.02f};

    // Scene data: the blur driven; the one on this object when left out.
    engine::Ref<engine::ScreenBlur> blur;

    // Starts a transition unless one is running. Raising eases the blur and the dimming in;
    // lowering eases them out (the dimming only with isFadeIn) and then switches the blur off.
    void SetBlur(bool isBlurIncreasing, bool isFadeIn);
    // No blur, switched off, now; the dimming colour is left as it is.
    void ResetBlur();
    bool IsTransitionRunning() const { return running_.IsRunning(); }

    engine::ScreenBlur* Blur() const;

    void Fields(engine::FieldVisitor& fields) override;

private:
    engine::Routine Transition(bool isBlurIncreasing, bool isFadeIn);

    engine::RoutineHandle running_{};
};

// The smootherstep ease of a progress from 0 to 1.
inline float SmootherStep(float t) {
    return t * t * t * (t * (6.0f * t - 15.0f) + 10.0f);
}
