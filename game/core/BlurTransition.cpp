/*
 * Eases a screen blur's iterations, spread and dimming over unscaled time, in a routine that
 * SetBlur starts and ResetBlur can stop. The running_ handle keeps two routines from writing to
 * the same blur. The blur must already be enabled when a transition starts, because the routine
 * ends as soon as it finds it off and does not switch it on.
 */
#include "game/core/BlurTransition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/ScreenBlur.h"
#include "game/core/GameManager.h"

namespace {

PlayerState CurrentPlayState() {
    const GameManager* manager = GameManager::Instance();
    return manager ? manager->_playerState : PlayerState::DEFAULT;
}

}  // namespace

engine::ScreenBlur* BlurTransition::Blur() const {
    if (engine::ScreenBlur* target = blur.Get()) return target;
    return gameObject->GetComponent<engine::ScreenBlur>();
}

void BlurTransition::Fields(engine::FieldVisitor& f) {
    f.Optional("blur", blur);
}

void BlurTransition::SetBlur(bool isBlurIncreasing, bool isFadeIn) {
    if (running_.IsRunning()) return;
    if (!Blur()) {
        engine::LogError("BlurTransition %s: no ScreenBlur to drive", gameObject->Path().c_str());
        return;
    }
    running_ = StartRoutine(Transition(isBlurIncreasing, isFadeIn));
}

void BlurTransition::ResetBlur() {
    // Stopped first, so that no later step of the routine can write over the zeros.
    StopRoutine(running_);
    running_ = {};
    engine::ScreenBlur* target = Blur();
    if (!target) return;
    target->iterations = 0;
    target->blurSpread = 0.0f;
    target->SetEnabled(false);
}

engine::Routine BlurTransition::Transition(bool isBlurIncreasing, bool isFadeIn) {
    // Chosen once, so a state change midway alters the stepping below but not the pace.
    const float speed = CurrentPlayState() == PlayerState::GAMEOVER ? GAMEOVER_SPEED : SPEED;
    engine::ScreenBlur* target = Blur();
    // Already at zero: there is nothing to ease, and the enabled flag is left as it is.
    if (!isBlurIncreasing && target->iterations == 0) co_return;

    float progress = 0.0f;
    while (true) {
        // Something else switched the blur off (or took it away): the transition is over.
        target = Blur();
        if (!target || !target->Enabled()) co_return;
        progress += speed * engine::Time::unscaledDeltaTime;
        if (progress >= 1.0f) break;
        // Raising at progress 0.5 gives s = 0.5: 3 iterations and 0.1 dimming. Lowering there
        // gives 1 - sin(pi/4), about 0.29, which truncates to 1 iteration, so the blur drops fast
        // at first and settles gently.
        const float s = isBlurIncreasing
                            ? SmootherStep(progress)
                            : 1.0f - std::sin(progress * std::numbers::pi_v<float> / 2.0f);
        target->iterations = static_cast<int>(MAX_ITERATIONS * s);
        target->blurSpread = s;
        if (isBlurIncreasing || isFadeIn) target->dimColor = {0.0f, 0.0f, 0.0f, MAX_DIM_ALPHA * s};

        // The lobby steps with physics, READY every 0.02 s, anything else every frame. Fixed
        // steps stop with time, so a lobby held still by an extra screen steps by frames.
        switch (CurrentPlayState()) {
            case PlayerState::DEFAULT:
                if (engine::Time::timeScale > 0.0f) {
                    co_await engine::FixedStep{};
                } else {
                    co_await engine::NextFrame{};
                }
                break;
            case PlayerState::READY:
                co_await WS;
                break;
            default:
                co_await engine::NextFrame{};
                break;
        }
    }

    // The loop breaks before a progress of 1 is applied, so the exact end values are set here;
    // truncation could otherwise leave a raising short of 6 iterations.
    if (isBlurIncreasing) {
        target->iterations = MAX_ITERATIONS;
        target->blurSpread = 1.0f;
        target->dimColor = {0.0f, 0.0f, 0.0f, MAX_DIM_ALPHA};
    } else {
        target->iterations = 0;
        target->blurSpread = 0.0f;
        if (isFadeIn) target->dimColor = {0.0f, 0.0f, 0.0f, 0.0f};
        target->SetEnabled(false);
    }
}
