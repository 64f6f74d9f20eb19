/*
 * Each enabling refills the image and starts a countdown that drains it frame by frame, then calls
 * the game manager once.
 */
#include "game/core/ProgressRadial.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"

void ProgressRadial::Fields(engine::FieldVisitor& f) {
    f.Optional("timeToComplete", timeToComplete);
}

void ProgressRadial::Awake() {
    radialImg = gameObject->GetComponent<engine::Image>();
    if (!radialImg.Get())
        engine::LogError("ProgressRadial %s: no image to fill", gameObject->Path().c_str());
}

void ProgressRadial::OnEnable() {
    if (engine::Image* image = radialImg.Get()) image->SetFillAmount(PERC_MAX);
    StartRoutine(Countdown(timeToComplete));
}

void ProgressRadial::OnDisable() {
    // Without this, showing the object again would leave two countdowns draining the same image.
    StopAllRoutines();
}

engine::Routine ProgressRadial::Countdown(float time) {
    // A length that is no time at all ends at once.
    const float rate = time > 0.0f ? PERC_MAX / time : 1e9f;
    float progress = 0.0f;
    while (true) {
        // Tested before the step, so the empty ring gets a frame on screen before the manager is
        // told. At 3 seconds the rate is 1/3, and a 0.3 s frame takes off 0.1.
        if (progress >= PERC_MAX) {
            if (GameManager* gm = GameManager::Instance()) gm->SetGameoverUITransparent();
            co_return;
        }
        progress += engine::Time::unscaledDeltaTime * rate;
        if (engine::Image* image = radialImg.Get()) image->SetFillAmount(PERC_MAX - progress);
        co_await engine::NextFrame{};
    }
}
