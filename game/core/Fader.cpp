/*
 * Runs a fade as a single routine: cover the screen, change the game state through GameManager,
 * wait where the new state needs time to be ready, then uncover. isPlaying is held from the
 * routine's start to its end and turns further requests away. GameManager and the services are
 * looked up again after a wait, as either may disappear between frames, and a missing one ends the
 * wait instead of leaving the screen covered.
 */
#include "game/core/Fader.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/services/ExternalFunctions.h"

void Fader::Awake() {
    tr = transform;
    fadeImage = gameObject->GetComponent<engine::Image>();
    if (engine::Image* image = fadeImage.Get()) {
        image->SetRaycastTarget(false);
    } else {
        engine::LogError("Fader %s: no Image to fade", gameObject->Path().c_str());
    }
}

void Fader::Fields(engine::FieldVisitor&) {}

// Does the part of the routine's ending that matters if it never gets there: with isPlaying left
// true, FadeOutAndIn would refuse later fades.
void Fader::OnDisable() {
    if (!isPlaying) return;
    isPlaying = false;
    SetFadeAlpha(0.0f);
    if (engine::Image* image = fadeImage.Get()) image->SetRaycastTarget(false);
}

void Fader::ResetFader() {
    if (engine::Image* image = fadeImage.Get()) image->SetColor(RESET_COLOR);
}

void Fader::SetFadeAlpha(float alpha) {
    if (engine::Image* image = fadeImage.Get()) image->SetAlpha(alpha);
}

void Fader::FadeOutAndIn(int destPlayerState) {
    if (isPlaying) return;
    if (engine::Transform* own = tr.Get()) own->SetAsLastSibling();
    if (!gameObject->ActiveInHierarchy()) return;
    StartRoutine(PlayFadeOutAndIn(destPlayerState));
}

engine::Routine Fader::PlayFadeOutAndIn(int destPlayerState) {
    GameManager* manager = GameManager::Instance();
    const bool fromGameOver = manager && manager->_playerState == PlayerState::GAMEOVER;
    const float fadeTime = fromGameOver ? GAMEOVER_FADE_TIME : FADE_TIME;
    isPlaying = true;
    if (engine::Image* image = fadeImage.Get()) image->SetRaycastTarget(true);

    float progress = 0.0f;
    float alpha = 0.0f;
    // With frames of 0.125 s and FADE_TIME 0.5, progress goes 0.25, 0.5, 0.75, 1; out of a game
    // over it goes 0.5, 1. Unscaled time keeps the fade moving while the game's time is stopped.
    while (alpha < 1.0f) {
        progress += engine::Time::unscaledDeltaTime / fadeTime;
        alpha = std::clamp(progress, 0.0f, 1.0f);
        SetFadeAlpha(alpha);
        if (alpha < 1.0f) co_await engine::NextFrame{};
    }
    SetFadeAlpha(1.0f);

    // The controller may have gone with a scene change; look it up again.
    manager = GameManager::Instance();
    if (manager) {
        switch (static_cast<PlayerState>(destPlayerState)) {
            case PlayerState::PLAYING:
                manager->SetStateByIdx(destPlayerState);
                break;
            case PlayerState::READY:
                // Coming from DEFAULT is a first start, not a retry, so it goes straight to the
                // state change.
                if (manager->_playerState != PlayerState::DEFAULT) {
                    // A retry: an interstitial first, if the services show one.
                    if (Velkra::ExternalFunctions* services =
                            Velkra::ExternalFunctions::Instance()) {
                        services->ShowInterstitial();
                        co_await engine::Until([] {
                            Velkra::ExternalFunctions* s = Velkra::ExternalFunctions::Instance();
                            return !s || s->CheckEndOfAd();
                        });
                    }
                }
                if ((manager = GameManager::Instance())) {
                    manager->SetStateByIdx(destPlayerState);
                    // Keeps the screen covered until the manager no longer reports a game over.
                    co_await engine::Until([] {
                        const GameManager* m = GameManager::Instance();
                        return !m || !m->IsGameOver();
                    });
                }
                break;
            case PlayerState::DEFAULT:
                manager->SetStateByIdx(destPlayerState);
                // The cover stays until the moon is back in its lobby idle.
                co_await engine::Until([] {
                    GameManager* m = GameManager::Instance();
                    return !m || m->IsMoonPlayingLobbyIdle();
                });
                break;
            // Other state values only fade out and back; no state is entered.
            default:
                break;
        }
    }

    progress = 0.0f;
    alpha = 1.0f;
    while (alpha > 0.0f) {
        // Waiting first leaves the screen fully covered for a frame before alpha starts to drop.
        co_await engine::NextFrame{};
        progress += engine::Time::unscaledDeltaTime / fadeTime;
        alpha = 1.0f - std::clamp(progress, 0.0f, 1.0f);
        SetFadeAlpha(alpha);
    }
    SetFadeAlpha(0.0f);

    if (engine::Transform* own = tr.Get()) own->SetAsFirstSibling();
    if (engine::Image* image = fadeImage.Get()) image->SetRaycastTarget(false);
    isPlaying = false;
}
