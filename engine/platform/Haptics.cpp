#include "engine/platform/Haptics.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float PULSE_STRENGTH = 0.5f;
// The device the pulse goes to: SDL lists a phone's vibrator first.
constexpr int DEVICE_INDEX = 0;

struct HapticState {
    SDL_Haptic* device = nullptr;
    SDL_GameController* controller = nullptr;  // when no haptic device is there
    bool startedControllers = false;           // SDL_INIT_GAMECONTROLLER was ours
    bool startedSubsystem = false;             // SDL_InitSubSystem(SDL_INIT_HAPTIC) was ours
    bool triedSubsystem = false;               // it is tried once; a failure holds for the run
    bool unusableDevice = false;               // the device cannot rumble; not reopened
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
    if (SDL_NumHaptics() <= DEVICE_INDEX) return nullptr;  // a game controller may serve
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

// The first connected game controller that can rumble, opened when needed; null without one.
SDL_GameController* Controller() {
    HapticState& state = State();
    if (state.controller && SDL_GameControllerGetAttached(state.controller) == SDL_TRUE)
        return state.controller;
    if (state.controller) SDL_GameControllerClose(state.controller);
    state.controller = nullptr;
    if (SDL_WasInit(0) == 0) return nullptr;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
        state.startedControllers = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
            state.controller = controller;
            return controller;
        }
        SDL_GameControllerClose(controller);
    }
    return nullptr;
}

}  // namespace

bool Haptics::Available() {
    return Device() != nullptr || Controller() != nullptr;
}

bool Haptics::Pulse(std::uint32_t milliseconds) {
    if (SDL_Haptic* device = Device()) {
        if (SDL_HapticRumblePlay(device, PULSE_STRENGTH, milliseconds) != 0) {
            Unavailable(SDL_GetError());
            return false;
        }
        return true;
    }
    if (SDL_WasInit(0) == 0) return false;  // said so already
    SDL_GameController* controller = Controller();
    if (!controller) return Unavailable("no haptic device and no game controller that rumbles");
    const auto strength = static_cast<Uint16>(PULSE_STRENGTH * 0xFFFF);
    if (SDL_GameControllerRumble(controller, strength, strength, milliseconds) != 0)
        return Unavailable(SDL_GetError());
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
    if (state.controller && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        SDL_GameControllerClose(state.controller);
    state.controller = nullptr;
    if (state.startedControllers && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    state.startedControllers = false;
}

}  // namespace engine
