#pragma once
// Short vibrations of the device, of the kind a key press gives. SDL serves them: its haptic API
// (the vibrator on a phone, a rumble device on a desktop), or else the rumble of a connected
// game controller. The device is opened on first use and kept for the run. Main thread only.

#include <cstdint>

namespace engine {

class Haptics {
public:
    Haptics() = delete;

    // Starts one short pulse on the first haptic device and says whether it started. Without
    // one (no SDL subsystem running, as in headless runs; no device; a device that cannot
    // rumble) nothing happens and the answer is false; the first such miss is logged, once per
    // run. Starts SDL's haptic subsystem itself when SDL runs without it.
    static bool Pulse() { return Pulse(PULSE_MILLISECONDS); }
    // The same for `milliseconds`.
    static bool Pulse(std::uint32_t milliseconds);

    // A key-press tick: felt, but over before the next touch.
    static constexpr std::uint32_t PULSE_MILLISECONDS = 20;

    // Whether a pulse could be felt here: a haptic device that can rumble, or a game controller
    // that can (opened for the pulses to come). False headless and on a desktop without either,
    // so a game can leave out a vibration switch that would do nothing.
    static bool Available();

    // Closes the device, and the subsystems Pulse started. Before SDL_Quit, or in
    // tests; a later Pulse opens the device again.
    static void Close();
};

}  // namespace engine
