/*
 * Decides whether the rating dialog may come up, by checks on player state, screen, fader and
 * advertisement, in which the first refusal ends the matter.
 */
#include "game/services/RatingMoment.h"

#include "engine/services/Services.h"
#include "game/core/Fader.h"
#include "game/core/GameManager.h"

bool IsRatingMoment() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    // Both switches list what is allowed, so a newly added state refuses the dialog until it is
    // named here.
    switch (gm->_playerState) {
        case PlayerState::DEFAULT:
        case PlayerState::STAGECLEAR:
            break;
        default:
            return false;
    }
    switch (gm->CurrUIState()) {
        case UIState::MAINMENU:
        case UIState::SKIN:
        case UIState::SHOP:
        case UIState::OPTION:
        case UIState::BUYCOINS:
        case UIState::LANGUAGE:
        case UIState::CREDIT:
        case UIState::STAGECLEAR:
            break;
        default:
            return false;
    }
    if (const Fader* fader = gm->fader.Get(); fader && fader->isPlaying) return false;
    return !(engine::Services::HasAds() && engine::Services::Ads().IsShowing());
}
