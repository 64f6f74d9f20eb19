#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/platform/Haptics.h"
#include "game/core/AndroidManager.h"
#include "tests/support/LogCapture.h"

namespace {

// Headless: SDL is not running, so there is nothing to vibrate and nothing is started.
TEST(AndroidManager, HapticFeedbackWithoutSdlGivesFalseAndLogsAtMostOnce) {
    ASSERT_EQ(SDL_WasInit(0), 0u);
    testsupport::LogCapture log;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(AndroidManager::HapticFeedback());
    EXPECT_LE(log.Count("haptics"), 1) << log.Joined();
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

// With SDL running the haptic subsystem is started on demand and stopped again on Close.
TEST(AndroidManager, HapticFeedbackStartsTheHapticSubsystemWhenSdlRuns) {
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    testsupport::LogCapture log;
    const bool first = AndroidManager::HapticFeedback();
    ASSERT_NE(SDL_WasInit(SDL_INIT_HAPTIC), 0u);
    if (SDL_NumHaptics() == 0) {
        EXPECT_FALSE(first);
        EXPECT_FALSE(AndroidManager::HapticFeedback());
    }
    EXPECT_LE(log.Count("haptics"), 1) << log.Joined();
    engine::Haptics::Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u);
    SDL_Quit();
}

}  // namespace
