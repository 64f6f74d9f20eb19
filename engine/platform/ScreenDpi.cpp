/*
 * Asks SDL for the diagonal density of display 0 and returns DEFAULT_SCREEN_DPI at the first check
 * that fails, beginning with whether video is running.
 */
#include "engine/platform/ScreenDpi.h"

#include <cmath>

#include <SDL.h>

namespace engine {

float ScreenDpi() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return DEFAULT_SCREEN_DPI;
    if (SDL_GetNumVideoDisplays() < 1) return DEFAULT_SCREEN_DPI;
    float diagonal = 0.0f;
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0) return DEFAULT_SCREEN_DPI;
    // Some drivers succeed and report 0.
    if (!std::isfinite(diagonal) || diagonal <= 0.0f) return DEFAULT_SCREEN_DPI;
    return diagonal;
}

}  // namespace engine
