/*
 * Turns a press of either back key into the manager's back action, and a lost focus or a pause
 * into its pause on leaving; coming back is ignored, so nothing here resumes the game.
 */
#include "game/core/PlatformEvents.h"

#include "engine/input/Input.h"
#include "game/core/GameManager.h"

void PlatformEvents::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::Escape) &&
        !engine::Input::GetKeyDown(engine::Key::Back))
        return;
    if (GameManager* manager = GameManager::Instance()) manager->BackAction();
}

void PlatformEvents::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (GameManager* manager = GameManager::Instance()) manager->PauseOnLeave();
}

void PlatformEvents::OnApplicationFocus(bool focused) {
    if (focused) return;
    if (GameManager* manager = GameManager::Instance()) manager->PauseOnLeave();
}
