#pragma once
// When the store-rating dialog may come up: never while a stage is being played (ready, in
// play, paused, game over), only on a menu or the stage-clear screen, and not while a screen
// fades or an advertisement is up.

bool IsRatingMoment();
