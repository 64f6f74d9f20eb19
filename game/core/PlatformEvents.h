#pragma once
// PlatformEvents: what the platform does to the game. Losing the window's focus or going to the
// background during READY or PLAYING pauses the game as its pause button does, so the frog is
// not left flying while the player is away. Escape (the Android back button) is the current
// screen's back, or pause, action.

#include "engine/core/Component.h"

class PlatformEvents final : public engine::Behaviour {
public:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
};
