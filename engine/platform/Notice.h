#pragma once
// Tells the player something the game's own screens have no place for (progress that cannot be
// saved this run, a game already open) in a message box, over the game's window when there is
// one. The box waits for the player. Headless runs, and video drivers without a screen, show
// nothing: the caller logs the same news, which is all those runs have.

#include <string>

struct SDL_Window;

namespace engine {

// The window message boxes belong to; null when there is none (headless, or closing). The app
// sets it.
void SetNoticeWindow(SDL_Window* window);

// A box titled "Lilyvault" holding `message`, once the video runs on a screen.
void ShowNotice(const std::string& message);

// An information box of the game's own with `title` and `message` (the services' native
// alert), under the same condition. False when no box could be shown.
bool ShowAlertBox(const std::string& title, const std::string& message);

}  // namespace engine
