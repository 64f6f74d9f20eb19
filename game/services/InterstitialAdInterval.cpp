/*
 * Sets the facade's interstitial wait count to 0 once the stage is above
 * GameManager::TUTORIAL_STAGE_MAX; lower stages leave the count unchanged, so it is not raised
 * again here.
 */
#include "game/services/InterstitialAdInterval.h"

#include "game/core/GameManager.h"
#include "game/services/ExternalFunctions.h"

void SetInterstitialAdInterval(int currStage) {
    Velkra::ExternalFunctions* facade = Velkra::ExternalFunctions::Instance();
    if (!facade) return;
    if (currStage > GameManager::TUTORIAL_STAGE_MAX && facade->InterstitialWaitCount != 0)
        facade->InterstitialWaitCount = 0;
}
