#pragma once
// AndroidManager: the device's own feedback for the game. HapticFeedback gives one short
// vibration of the key-press kind, through the engine's haptics (the phone's vibrator, a rumble
// device on a desktop, nothing headless).

class AndroidManager {
public:
    AndroidManager() = delete;

    // One short vibration; true when the device gave it. Callers check
    // SoundManager::IsViberationOn first, and may ignore the result.
    static bool HapticFeedback();
};
