#include "engine/platform/Notice.h"

#include <SDL.h>

#include <cstring>

namespace engine {
namespace {

constexpr const char* TITLE = "Lilyvault";

SDL_Window*& NoticeWindow() {
    static SDL_Window* window = nullptr;
    return window;
}

// Video must be running on a real driver: the dummy and offscreen drivers have no screen, and a
// box there would only fail, or reach for a desktop that is not the run's.
bool HasScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
           std::strcmp(driver, "offscreen") != 0;
}

}  // namespace

void SetNoticeWindow(SDL_Window* window) {
    NoticeWindow() = window;
}

void ShowNotice(const std::string& message) {
    if (!HasScreen()) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, TITLE, message.c_str(), NoticeWindow());
}

bool ShowAlertBox(const std::string& title, const std::string& message) {
    if (!HasScreen()) return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(),
                                    NoticeWindow()) == 0;
}

}  // namespace engine
