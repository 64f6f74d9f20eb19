#pragma once
// The system's browser, and where the game's window is, for what opens beside the game.

#include <string>

namespace engine {

// Hands `url` to the system's default browser. False, with one logged line, where there is no
// screen (headless runs, the dummy video driver) or the system says no. The address must have
// been checked (engine/services/WebAddress.h).
bool OpenInBrowser(const std::string& url);

struct WindowBounds {
    int x = 0, y = 0, width = 0, height = 0;
};

// The game window's place on the desktop in screen coordinates; false without a window on a
// screen.
bool GameWindowBounds(WindowBounds& bounds);

}  // namespace engine
