/*
 * Passes an address to SDL for the system's browser and reports where the game window is; both
 * first ask OnScreen whether the run has a visible display.
 */
#include "engine/platform/Browser.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The dummy and offscreen drivers initialise like real ones but show nothing, so the driver's name
// is checked too.
bool OnScreen() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

bool OpenInBrowser(const std::string& url) {
    if (!OnScreen()) {
        LogInfo("browser: no screen in this run; '%s' is not opened", url.c_str());
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogWarning("browser: '%s' not opened: %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

bool GameWindowBounds(WindowBounds& bounds) {
    if (!OnScreen()) return false;
    // The game has one window: the first one made.
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (!window) return false;
    SDL_GetWindowPosition(window, &bounds.x, &bounds.y);
    SDL_GetWindowSize(window, &bounds.width, &bounds.height);
    // An empty size counts as no window, though bounds is already overwritten by then.
    return bounds.width > 0 && bounds.height > 0;
}

}  // namespace engine
