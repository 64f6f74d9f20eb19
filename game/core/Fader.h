#pragma once
// Fader: a full-screen image that fades to opaque, changes the play state while the screen is
// covered, and fades back. While it fades it catches every touch, so nothing beneath it can be
// pressed, and it draws above every other interface element; afterwards it goes back under
// them and lets touches through.

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class FieldVisitor;
class Image;
class Transform;
}  // namespace engine

class Fader final : public engine::Behaviour {
public:
    static constexpr glm::vec4 RESET_COLOR{0.0f, 0.0f, 0.0f, 0.0f};
    // Real seconds each way; quicker out of a game over.
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float GAMEOVER_FADE_TIME = 0.25f;

    engine::Ref<engine::Transform> tr;     // found at creation
    engine::Ref<engine::Image> fadeImage;  // found at creation
    bool isPlaying = false;

    // Fades out, enters destPlayerState (a PlayerState value) and fades in. Nothing while a fade
    // runs or while the fader's object is inactive.
    void FadeOutAndIn(int destPlayerState);
    // Clear at once.
    void ResetFader();

    void Awake() override;
    // A fade cut short by deactivation must not leave the fader busy or the screen covered.
    void OnDisable() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    engine::Routine PlayFadeOutAndIn(int destPlayerState);
    void SetFadeAlpha(float alpha);
};
