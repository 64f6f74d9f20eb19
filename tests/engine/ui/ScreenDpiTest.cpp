/*
 * Checks that the screen density falls back to the default without video or with the dummy driver,
 * and is positive otherwise.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/ScreenDpi.h"

namespace {

TEST(ScreenDpi, IsTheUsualPhoneDensityWhenTheScreenCannotTell) {
    const bool wasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(engine::ScreenDpi(), engine::DEFAULT_SCREEN_DPI) << "no video at all";

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "dummy") {
        EXPECT_EQ(engine::ScreenDpi(), engine::DEFAULT_SCREEN_DPI) << "a driver without displays";
    } else {
        EXPECT_GT(engine::ScreenDpi(), 0.0f);
    }
    // Leaves video as it was found: if it was up before, the new start stays in place.
    if (!wasUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
