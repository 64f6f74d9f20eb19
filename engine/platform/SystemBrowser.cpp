#include "engine/platform/SystemBrowser.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool OpenInSystemBrowser(const std::string& url) {
    // A headless run has no desktop to open a browser on.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        LogInfo("browser: not opened in a run without a window: %s", url.c_str());
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        LogError("browser: could not open %s: %s", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
