/*
 * Forwards the request to the engine's haptics and returns its answer unchanged.
 */
#include "game/core/AndroidManager.h"

#include "engine/platform/Haptics.h"

bool AndroidManager::HapticFeedback() {
    return engine::Haptics::Pulse();
}
