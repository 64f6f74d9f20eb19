#pragma once
// Once the early stages are behind the player, every interstitial request shows one: the
// facade's wait count drops to 0 for the rest of the run (the next start begins with the
// facade's own value again).

// Called when an attempt is reset and a stage is set up for play, with the stage about to be
// played. Nothing without a facade.
void SetInterstitialAdInterval(int currStage);
