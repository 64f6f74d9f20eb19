/*
 * Fills the click-action registry, pairing a type name and a method name with the member function
 * to call. Scene data holds the same two strings, so changing one here disconnects the buttons
 * that use it, while a method a button needs must have its own entry.
 */
#include "game/core/ScreenActions.h"

#include "engine/ui/ClickActions.h"
#include "game/core/Fader.h"
#include "game/core/GameManager.h"
#include "game/core/Moon.h"
#include "game/core/SoundManager.h"
#include "game/core/UIManager.h"

void RegisterScreenActions() {
    using engine::ClickActionMethods;
    const std::string gm = "GameManager";
    // The cast selects the ShowUI that takes an int; if the name is overloaded, a bare member
    // pointer would be ambiguous to the template.
    ClickActionMethods::Register<GameManager>(
        gm, "ShowUI", static_cast<void (GameManager::*)(int)>(&GameManager::ShowUI));
    ClickActionMethods::Register<GameManager>(gm, "CancelUI", &GameManager::CancelUI);
    ClickActionMethods::Register<GameManager>(gm, "SetAdditionalUIState",
                                              &GameManager::SetAdditionalUIState);
    ClickActionMethods::Register<GameManager>(gm, "ShowScreenMessage",
                                              &GameManager::ShowScreenMessage);
    ClickActionMethods::Register<GameManager>(gm, "HideScreenMessage",
                                              &GameManager::HideScreenMessage);
    ClickActionMethods::Register<GameManager>(gm, "PlayButtonSound", &GameManager::PlayButtonSound);
    // Takes the state as a plain number, so reordering PlayerState changes what a button with a
    // stored index does.
    ClickActionMethods::Register<GameManager>(gm, "SetStateByIdx", &GameManager::SetStateByIdx);
    ClickActionMethods::Register<GameManager>(gm, "DelayedResume", &GameManager::DelayedResume);
    ClickActionMethods::Register<GameManager>(gm, "WatchRewardAdAndRevive",
                                              &GameManager::WatchRewardAdAndRevive);
    ClickActionMethods::Register<GameManager>(gm, "SelectLanguage", &GameManager::SelectLanguage);

    // The stage clear's continue: an interstitial, then the moon dwindles.
    ClickActionMethods::Register<Moon>("Moon", "StartInterstitialAd", &Moon::StartInterstitialAd);

    ClickActionMethods::Register<Fader>("Fader", "FadeOutAndIn", &Fader::FadeOutAndIn);

    ClickActionMethods::Register<UIManager>("UIManager", "ToggleSound", &UIManager::ToggleSound);
    ClickActionMethods::Register<UIManager>("UIManager", "ToggleHaptic", &UIManager::ToggleHaptic);
    // These two take the new state as a bool, apply it and store it. UIManager's similarly named
    // toggles are separate entries, kept apart by the type name.
    ClickActionMethods::Register<SoundManager>("SoundManager", "ToggleAudio",
                                               &SoundManager::ToggleAudio);
    ClickActionMethods::Register<SoundManager>("SoundManager", "ToggleVibration",
                                               &SoundManager::ToggleVibration);
}
