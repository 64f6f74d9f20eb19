/*
 * Start hands everything to one routine, Show, which runs as a chain of timed phases: fade in,
 * hold, fade out, load, uncover. Each timed phase resets `start` and then yields a fixed step
 * until its duration has passed on the game clock, so the phases never overlap. The image refs are
 * looked up again at each use because the routine is suspended in between, and an empty ref skips
 * only the drawing, not the timing.
 */
#include "game/core/SplashScene.h"

#include <glm/vec4.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void SplashScene::Fields(engine::FieldVisitor& f) {
    f.Field("black", black);
    f.Field("logo", logo);
    f.Optional("fadeInDuration", fadeInDuration);
    f.Optional("showLogoDuration", showLogoDuration);
    f.Optional("fadeOutDuration", fadeOutDuration);
}

void SplashScene::Start() {
    engine::DontDestroyOnLoad(*gameObject);
    if (engine::Image* cover = black.Get()) cover->gameObject->SetActive(false);
    StartRoutine(Show());
}

engine::Routine SplashScene::Show() {
    // Subtracts in double and narrows only the small difference, so a large clock value costs no
    // precision.
    const auto elapsedSince = [](double start) {
        return static_cast<float>(engine::Time::time - start);
    };
    float v = 0.0f;
    if (engine::Image* image = logo.Get()) image->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    double start = engine::Time::time;
    // A duration of zero skips the loop, so the division never sees it. With 0.4 s, 0.1 s in gives
    // v = 0.25.
    while (elapsedSince(start) < fadeInDuration) {
        v = elapsedSince(start) / fadeInDuration;
        if (engine::Image* image = logo.Get()) image->SetColor({v, v, v, 1.0f});
        co_await engine::FixedStep{};
    }
    start = engine::Time::time;
    while (elapsedSince(start) < showLogoDuration)
        co_await engine::FixedStep{};
    start = engine::Time::time;
    while (elapsedSince(start) < fadeOutDuration) {
        v = 1.0f - elapsedSince(start) / fadeOutDuration;
        if (engine::Image* image = logo.Get()) image->SetColor({v, v, v, 1.0f});
        co_await engine::FixedStep{};
    }

    // The cover goes on before the logo goes off and before the load starts, with no wait between,
    // so no step shows an uncovered screen.
    if (engine::Image* cover = black.Get()) cover->gameObject->SetActive(true);
    if (engine::Image* image = logo.Get()) image->gameObject->SetActive(false);
    // A null operation skips the wait below and goes straight to the last fade.
    std::shared_ptr<engine::AsyncOperation> loading =
        engine::Runtime::Current().LoadSceneAsync(GAME_SCENE_INDEX);
    // A load that fails is reported by the runtime, and the app ends the run with it.
    while (loading && !loading->isDone)
        co_await engine::FixedStep{};

    // Restarted after the load, so loading time does not eat into the fade.
    start = engine::Time::time;
    while (elapsedSince(start) < fadeOutDuration) {
        // Only alpha moves here: 0.1 s into 0.4 s leaves the cover at 0.75.
        if (engine::Image* cover = black.Get())
            cover->SetColor({v, v, v, 1.0f - elapsedSince(start) / fadeOutDuration});
        co_await engine::FixedStep{};
    }
    engine::Destroy(gameObject);
}
