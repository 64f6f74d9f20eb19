#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// A key-press tick: felt, but over before the next touch.
constexpr float PULSE_STRENGTH = 0.5f;
constexpr Uint32 PULSE_MILLISECONDS = 20;
// The device the pulse goes to: SDL lists a phone's vibrator first.
constexpr int DEVICE_INDEX = 0;

struct HapticState {
    SDL_Haptic* device = nullptr;
    bool startedSubsystem = false;  // SDL_InitSubSystem(SDL_INIT_HAPTIC) was ours
    bool triedSubsystem = false;    // it is tried once; a failure holds for the run
    bool unusableDevice = false;    // the device cannot rumble; not reopened
    bool reported = false;
};

HapticState& State() {
    static HapticState state;
    return state;
}

bool Unavailable(const char* why) {
    HapticState& state = State();
    if (!state.reported) {
        state.reported = true;
        LogInfo("haptics: no vibration on this device (%s)", why);
    }
    return false;
}

// The opened device, opening it when needed; null without one.
SDL_Haptic* Device() {
    HapticState& state = State();
    // Quitting the subsystem (SDL_Quit) closes every device behind our back.
    if (state.device &&
        (SDL_WasInit(SDL_INIT_HAPTIC) == 0 || SDL_HapticOpened(DEVICE_INDEX) == 0)) {
        state.device = nullptr;
        state.startedSubsystem = false;
    }
    if (state.device) return state.device;
    if (state.unusableDevice) return nullptr;

    if (SDL_WasInit(SDL_INIT_HAPTIC) == 0) {
        // SDL_InitSubSystem would start SDL itself: headless runs keep it stopped.
        if (SDL_WasInit(0) == 0) {
            Unavailable("no SDL subsystem is running");
            return nullptr;
        }
        if (state.triedSubsystem) return nullptr;
        state.triedSubsystem = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            Unavailable(SDL_GetError());
            return nullptr;
        }
        state.startedSubsystem = true;
    }
    if (SDL_NumHaptics() <= DEVICE_INDEX) {
        Unavailable("no haptic device");
        return nullptr;
    }
    SDL_Haptic* device = SDL_HapticOpen(DEVICE_INDEX);
    if (!device) {
        Unavailable(SDL_GetError());
        return nullptr;
    }
    if (SDL_HapticRumbleSupported(device) != SDL_TRUE || SDL_HapticRumbleInit(device) != 0) {
        SDL_HapticClose(device);
        state.unusableDevice = true;
        Unavailable("the haptic device cannot rumble");
        return nullptr;
    }
    state.device = device;
    return device;
}

}  // namespace

bool Haptics::Available() {
    return Device() != nullptr;
}

bool Haptics::Pulse() {
    SDL_Haptic* device = Device();
    if (!device) return false;
    if (SDL_HapticRumblePlay(device, PULSE_STRENGTH, PULSE_MILLISECONDS) != 0) {
        Unavailable(SDL_GetError());
        return false;
    }
    return true;
}

void Haptics::Close() {
    HapticState& state = State();
    if (state.device && SDL_WasInit(SDL_INIT_HAPTIC) != 0 && SDL_HapticOpened(DEVICE_INDEX) != 0)
        SDL_HapticClose(state.device);
    state.device = nullptr;
    if (state.startedSubsystem && SDL_WasInit(SDL_INIT_HAPTIC) != 0)
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    state.startedSubsystem = false;
    state.triedSubsystem = false;
    state.unusableDevice = false;
}

}  // namespace engine
