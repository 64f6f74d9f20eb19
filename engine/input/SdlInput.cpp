/*
 * Converts SDL mouse, touch, wheel and key events into the engine's InputEvents, appended to the
 * caller's vector in the order they should be handled. Translate picks the case by event type and
 * rescales mouse positions itself, while finger events go on to TranslateFinger. The list of
 * fingers down and the primary finger are the only state kept between calls, so touch events must
 * arrive in the order SDL reported them. Mouse and key events are translated without any memory of
 * earlier ones.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>

namespace engine {
namespace {

// Maps one axis from window units to output pixels: x = 100 in a window 800 wide with an output
// 1600 wide gives 200.
float Scale(float value, int from, int to) {
    // A zero-sized window (minimised) leaves coordinates as they are rather than dividing by 0.
    if (from <= 0 || to <= 0) return value;
    return value * static_cast<float>(to) / static_cast<float>(from);
}

}  // namespace

void SdlInput::ConfigureHints() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    // SDL's letter keycodes are consecutive, so the offset carries over: SDLK_c is 2 past SDLK_a
    // and gives Key::A + 2. This needs the letters in Key to be consecutive and in the same order,
    // as the digits below do from Num0.
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return std::nullopt;
    }
}

void SdlInput::Translate(const SDL_Event& event, std::vector<InputEvent>& out, int windowW,
                         int windowH, int outputW, int outputH) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& button = event.button;
            // Touches arrive as finger events; the mouse SDL makes of them would press twice.
            if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
            const float x = Scale(static_cast<float>(button.x), windowW, outputW);
            const float y = Scale(static_cast<float>(button.y), windowH, outputH);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                out.push_back(InputEvent::PointerDown(x, y));
            } else {
                // PointerUp carries no position, so the move goes first to put the pointer where
                // the button was released.
                out.push_back(InputEvent::PointerMove(x, y));
                out.push_back(InputEvent::PointerUp());
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            out.push_back(InputEvent::PointerMove(
                Scale(static_cast<float>(event.motion.x), windowW, outputW),
                Scale(static_cast<float>(event.motion.y), windowH, outputH)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            TranslateFinger(event.tfinger, out, outputW, outputH);
            return;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports its values with the opposite sign; negating them gives one
            // direction for both settings. A purely horizontal scroll has y = 0 and appends
            // nothing.
            const float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED
                                      ? -static_cast<float>(event.wheel.y)
                                      : static_cast<float>(event.wheel.y);
            if (notches != 0.0f) out.push_back(InputEvent::Wheel(notches));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats; the game wants the first press only.
            if (event.key.repeat != 0) return;
            const std::optional<Key> key = KeyFromSdl(event.key.keysym.sym);
            if (!key) return;
            out.push_back(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(*key)
                                                    : InputEvent::KeyUp(*key));
            return;
        }
        default:
            return;
    }
}

void SdlInput::TranslateFinger(const SDL_TouchFingerEvent& event, std::vector<InputEvent>& out,
                               int outputW, int outputH) {
    // Touches SDL makes of the mouse, should the hint not have been set.
    if (event.touchId == SDL_MOUSE_TOUCHID) return;
    const Finger finger{event.touchId, event.fingerId};
    // Touch positions are fractions of the window, so 0.5 on an output 1080 wide gives 540. A
    // negative size counts as 0.
    const float x = event.x * static_cast<float>(std::max(outputW, 0));
    const float y = event.y * static_cast<float>(std::max(outputH, 0));
    const auto found = std::find(fingers.begin(), fingers.end(), finger);
    // Needs hasPrimary too, because primary keeps its old value after that finger lifts.
    const bool isPrimary = hasPrimary && primary == finger;

    switch (event.type) {
        case SDL_FINGERDOWN:
            if (found != fingers.end()) return;
            fingers.push_back(finger);
            // A finger already down never inherits the pointer. With A then B down, lifting A
            // releases the pointer and B's motion stays silent; the next new finger becomes
            // primary.
            if (!hasPrimary) {
                hasPrimary = true;
                primary = finger;
                out.push_back(InputEvent::PointerDown(x, y));
            }
            out.push_back(InputEvent::Fingers(FingerCount()));
            return;
        case SDL_FINGERMOTION:
            if (isPrimary) out.push_back(InputEvent::PointerMove(x, y));
            return;
        case SDL_FINGERUP:
            if (found == fingers.end()) return;
            // Erased before FingerCount is read below, so the reported count excludes the lifted
            // finger.
            fingers.erase(found);
            if (isPrimary) {
                hasPrimary = false;
                out.push_back(InputEvent::PointerMove(x, y));
                out.push_back(InputEvent::PointerUp());
            }
            out.push_back(InputEvent::Fingers(FingerCount()));
            return;
        default:
            return;
    }
}

// Appends no events. Later motion or lifting of a forgotten finger is ignored, since it is neither
// primary nor in the list.
void SdlInput::Reset() {
    fingers.clear();
    hasPrimary = false;
}

}  // namespace engine
