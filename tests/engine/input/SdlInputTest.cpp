/*
 * Feeds hand-built SDL events through SdlInput and compares the engine events that come out, for
 * mouse, touch and keys. The builders fill in one SDL_Event each, and the Translate helper passes
 * a list of them in order to one SdlInput and collects the results. SdlInput remembers between
 * calls which fingers are down and which one drives the pointer, so event order matters and each
 * test makes its own object. The last test passes the result on to engine::Input, whose state is
 * shared and therefore reset before and after.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "tests/engine/input/InputTestSupport.h"

namespace {

using engine::InputEvent;
using engine::Key;
using engine::SdlInput;

// A high-DPI window: 400x800 window units drawn into 800x1600 output pixels.
constexpr int WINDOW_W = 400;
constexpr int WINDOW_H = 800;
// The output is twice the window on both axes, so a mouse at (10, 20) must come out as (20, 40).
constexpr int OUTPUT_W = 800;
constexpr int OUTPUT_H = 1600;

// Stands for a real touch device. It must differ from SDL_MOUSE_TOUCHID, which marks touches that
// SDL makes from a mouse.
constexpr SDL_TouchID SCREEN = 7;

// SDL_Event is a union whose active member depends on type. Zeroing it first gives the fields that
// are not set here a known value.
SDL_Event MouseButton(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(Uint32 which, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not window units like
// the mouse builders take.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y,
                      SDL_TouchID touch = SCREEN) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// Takes sdl by reference, so a finger left down by one call is still down in the next.
std::vector<InputEvent> Translate(SdlInput& sdl, const std::vector<SDL_Event>& events) {
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events)
        sdl.Translate(e, out, WINDOW_W, WINDOW_H, OUTPUT_W, OUTPUT_H);
    return out;
}

TEST(SdlInput, MouseLeftButtonIsThePointerInOutputPixels) {
    SdlInput sdl;
    // The right button yields nothing, even while the left is held. The left release at (31, 41)
    // is away from the last motion, and PointerUp has no position, so a move to (62, 82) has to
    // come first.
    EXPECT_EQ(Translate(sdl,
                        {
                            MouseMotion(0, 10, 20),
                            MouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20),
                            MouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 10, 20),
                            MouseMotion(0, 30, 40),
                            MouseButton(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT, 30, 40),
                            MouseButton(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 31, 41),
                        }),
              (std::vector{
                  InputEvent::PointerMove(20, 40),
                  InputEvent::PointerDown(20, 40),
                  InputEvent::PointerMove(60, 80),
                  InputEvent::PointerMove(62, 82),
                  InputEvent::PointerUp(),
              }));
    // A mouse press drives the pointer but never counts as a finger.
    EXPECT_EQ(sdl.FingerCount(), 0);
}

TEST(SdlInput, OnlyOnePointerPathPerTouch) {
    // SDL reports one touch both as a finger and as a mouse it makes up; a mouse may likewise
    // come with made-up touches. Only the real one of each may reach the game.
    SdlInput sdl;
    // The finger at (0.25, 0.5) lands at 0.25 * 800 = 200 and 0.5 * 1600 = 800. Its lift sends a
    // move first even though it has not moved. The count goes from 1 straight to 0, so the made-up
    // touch was not counted.
    EXPECT_EQ(
        Translate(
            sdl,
            {
                FingerEvent(SDL_FINGERDOWN, 1, 0.25f, 0.5f),
                MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 100, 400),
                MouseMotion(SDL_TOUCH_MOUSEID, 110, 400),
                MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 110, 400),
                FingerEvent(SDL_FINGERDOWN, 9, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),
                FingerEvent(SDL_FINGERUP, 9, 0.1f, 0.1f, SDL_MOUSE_TOUCHID),
                FingerEvent(SDL_FINGERUP, 1, 0.25f, 0.5f),
            }),
        (std::vector{
            InputEvent::PointerDown(200, 800),
            InputEvent::Fingers(1),
            InputEvent::PointerMove(200, 800),
            InputEvent::PointerUp(),
            InputEvent::Fingers(0),
        }));
}

TEST(SdlInput, FirstFingerDownDrivesThePointerUntilItLifts) {
    SdlInput sdl;
    // When finger 1 lifts, finger 2 does not inherit the pointer: its later motion is dropped and
    // its lift only changes the count. A new PointerDown comes once a finger lands with no other
    // held, as finger 4 does.
    EXPECT_EQ(Translate(sdl,
                        {
                            FingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
                            FingerEvent(SDL_FINGERDOWN, 2, 0.1f, 0.1f),
                            FingerEvent(SDL_FINGERDOWN, 2, 0.1f, 0.1f),    // repeated: ignored
                            FingerEvent(SDL_FINGERMOTION, 2, 0.2f, 0.2f),  // not the pointer
                            FingerEvent(SDL_FINGERMOTION, 1, 0.5f, 0.25f),
                            FingerEvent(SDL_FINGERUP, 3, 0.0f, 0.0f),  // never went down
                            FingerEvent(SDL_FINGERUP, 1, 0.5f, 0.25f),
                            FingerEvent(SDL_FINGERMOTION, 2, 0.3f, 0.3f),
                            FingerEvent(SDL_FINGERUP, 2, 0.3f, 0.3f),
                            FingerEvent(SDL_FINGERDOWN, 4, 1.0f, 1.0f),  // a new first finger
                        }),
              (std::vector{
                  InputEvent::PointerDown(400, 800),
                  InputEvent::Fingers(1),
                  InputEvent::Fingers(2),
                  InputEvent::PointerMove(400, 400),
                  InputEvent::PointerMove(400, 400),
                  InputEvent::PointerUp(),
                  InputEvent::Fingers(1),
                  InputEvent::Fingers(0),
                  InputEvent::PointerDown(800, 1600),
                  InputEvent::Fingers(1),
              }));
    // Finger 4 is still down here. Reset forgets it, so its late lift is treated like that of an
    // unknown finger and yields nothing.
    sdl.Reset();
    EXPECT_EQ(sdl.FingerCount(), 0);
    EXPECT_EQ(Translate(sdl, {FingerEvent(SDL_FINGERUP, 4, 1.0f, 1.0f)}),
              std::vector<InputEvent>{});
}

TEST(SdlInput, KeysWithoutRepeats) {
    SdlInput sdl;
    // The keypad's Enter comes out as Return. Escape's release passes through without a press
    // before it, so releases are not matched against earlier presses.
    EXPECT_EQ(Translate(sdl,
                        {
                            KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK),
                            KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK, 1),
                            KeyEvent(SDL_KEYUP, SDLK_AC_BACK),
                            KeyEvent(SDL_KEYDOWN, SDLK_p),
                            KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER),
                            KeyEvent(SDL_KEYDOWN, SDLK_F13),  // unknown to the game
                            KeyEvent(SDL_KEYUP, SDLK_ESCAPE),
                        }),
              (std::vector{
                  InputEvent::KeyDown(Key::Back),
                  InputEvent::KeyUp(Key::Back),
                  InputEvent::KeyDown(Key::P),
                  InputEvent::KeyDown(Key::Return),
                  InputEvent::KeyUp(Key::Escape),
              }));
    // The last digit and the last letter, where a key range that ends one too early would show.
    EXPECT_EQ(engine::KeyFromSdl(SDLK_9), Key::Num9);
    EXPECT_EQ(engine::KeyFromSdl(SDLK_z), Key::Z);
}

TEST(SdlInput, MinimisedWindowDoesNotDivideByZero) {
    SdlInput sdl;
    std::vector<InputEvent> out;
    // With all four sizes zero there is no ratio to scale by, so the position passes through
    // unchanged.
    sdl.Translate(MouseMotion(0, 5, 6), out, 0, 0, 0, 0);
    EXPECT_EQ(out, (std::vector{InputEvent::PointerMove(5, 6)}));
}

TEST(SdlInput, ATapFeedsTheFrameAsAPressThenARelease) {
    SdlInput sdl;
    engine::Input::Reset();
    engine::Input::SetScreenSize(OUTPUT_W, OUTPUT_H);
    engine::Input::BeginFrame(Translate(sdl, {
                                                 FingerEvent(SDL_FINGERDOWN, 1, 0.25f, 0.75f),
                                                 FingerEvent(SDL_FINGERUP, 1, 0.25f, 0.75f),
                                             }));
    // Both events arrive in one frame, yet this frame still counts one touch. The release shows in
    // the next frame, which gets no new events, so a quick tap is seen as held for a frame.
    EXPECT_TRUE(engine::Input::GetMouseButtonDown());
    EXPECT_EQ(engine::Input::TouchCount(), 1);
    // MousePosition measures y from the bottom: the finger is 0.75 * 1600 = 1200 pixels from the
    // top, and 1600 - 1200 = 400. x is 0.25 * 800 = 200.
    EXPECT_EQ(engine::Input::MousePosition(), glm::vec3(200, 400, 0));
    engine::Input::BeginFrame({});
    EXPECT_TRUE(engine::Input::GetMouseButtonUp());
    EXPECT_EQ(engine::Input::TouchCount(), 0);
    engine::Input::Reset();
}

}  // namespace
