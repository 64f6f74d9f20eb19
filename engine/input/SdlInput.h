#pragma once
// Turns SDL events into InputEvents, with a single pointer path: the mouse's left button or the
// first finger down, never both for the same touch. The app calls ConfigureHints before SDL_Init
// and Translate for every event it pumps.

#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/input/Input.h"

namespace engine {

class SdlInput {
public:
    // Stops SDL from inventing touches for the mouse (we ignore the mice it invents for
    // touches) and lets the Android back button reach the game as Key::Back.
    static void ConfigureHints();

    // Appends what the event means to out; other events append nothing. Mouse coordinates are
    // in window units and touch coordinates normalised; both become output pixels, so the
    // window and output sizes differ on high-DPI screens.
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out, int windowW, int windowH,
                   int outputW, int outputH);

    // Forgets the fingers it is following.
    void Reset();

    int FingerCount() const { return static_cast<int>(fingers.size()); }

private:
    struct Finger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        bool operator==(const Finger&) const = default;
    };

    void TranslateFinger(const SDL_TouchFingerEvent& event, std::vector<InputEvent>& out,
                         int outputW, int outputH);

    std::vector<Finger> fingers;
    // The finger that drives the pointer, until it lifts.
    bool hasPrimary = false;
    Finger primary{};
};

// The key a keycode stands for, if the game knows it.
std::optional<Key> KeyFromSdl(SDL_Keycode code);

}  // namespace engine
