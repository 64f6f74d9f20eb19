#pragma once
// One short vibration of the device, of the kind a key press gives. SDL's haptic API serves it:
// the vibrator on a phone, a rumble device on a desktop. The first haptic device is opened on
// first use and kept for the run. Main thread only.

namespace engine {

class Haptics {
public:
    Haptics() = delete;

    // Starts one short pulse on the first haptic device and says whether it started. Without
    // one (no SDL subsystem running, as in headless runs; no device; a device that cannot
    // rumble) nothing happens and the answer is false; the first such miss is logged, once per
    // run. Starts SDL's haptic subsystem itself when SDL runs without it.
    static bool Pulse();

    // Whether a pulse could be felt here: a haptic device that can rumble (opened for the
    // pulses to come). False headless and on a desktop without a rumble device, so a game can
    // leave out a vibration switch that would do nothing.
    static bool Available();

    // Closes the device, and the haptic subsystem if Pulse started it. Before SDL_Quit, or in
    // tests; a later Pulse opens the device again.
    static void Close();
};

}  // namespace engine
