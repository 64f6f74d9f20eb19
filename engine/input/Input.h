#pragma once
// Per-frame pointer, touch and key state. The frame loop feeds every platform event of the frame
// to BeginFrame before anything else runs; everyone else only reads. One primary pointer (the
// mouse's left button or the first finger down) is all a one-touch game needs.
//
// Edges are spread so that each frame sees at most one of them per button: a press and a release
// in the same frame are a press this frame and a release the next, so a quick tap is never lost
// and the pointer never sticks held.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

// clang-format off
enum class Key : std::uint8_t {
    Escape,
    Back,  // the Android back button
    Space, Return, Backspace, Tab,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Count
};
// clang-format on

inline constexpr int KEY_COUNT = static_cast<int>(Key::Count);

// Names as scripts write them: "Escape", "AC_Back" or "Back", "Space", "Return", "Backspace",
// "Tab", "Left", "Right", "Up", "Down", "A".."Z", "0".."9". Case does not matter.
std::optional<Key> KeyFromName(std::string_view name);
// The canonical name of a key ("AC_Back" for Key::Back); "?" for Key::Count.
std::string_view KeyName(Key key);

// One platform event, as the backends report it. Positions are screen pixels from the TOP-LEFT.
struct InputEvent {
    enum class Type : std::uint8_t {
        PointerDown,  // position
        PointerMove,  // position
        PointerUp,    // no position: the pointer stays where it last moved
        Fingers,      // fingers: how many touch the screen now
        KeyDown,      // key
        KeyUp,        // key
        Wheel,        // wheel: notches turned, positive away from the user (up)
    };

    Type type = Type::PointerMove;
    glm::vec2 position{0.0f, 0.0f};
    int fingers = 0;
    Key key = Key::Escape;
    float wheel = 0.0f;

    static InputEvent PointerDown(float x, float y) { return {Type::PointerDown, {x, y}, 0, {}}; }
    static InputEvent PointerMove(float x, float y) { return {Type::PointerMove, {x, y}, 0, {}}; }
    static InputEvent PointerUp() { return {Type::PointerUp, {}, 0, {}}; }
    static InputEvent Fingers(int count) { return {Type::Fingers, {}, count, {}}; }
    static InputEvent KeyDown(Key k) { return {Type::KeyDown, {}, 0, k}; }
    static InputEvent KeyUp(Key k) { return {Type::KeyUp, {}, 0, k}; }
    static InputEvent Wheel(float notches) { return {Type::Wheel, {}, 0, {}, notches}; }

    bool operator==(const InputEvent&) const = default;
};

class Input {
public:
    // Called by the frame loop once per frame, first thing, with every event since the last
    // frame in the order they happened.
    static void BeginFrame(const std::vector<InputEvent>& events);
    // Forgets every button, finger and carried edge (tests, scene restarts). The screen size is
    // kept: the window has not changed.
    static void Reset();
    // The screen height flips y for MousePosition; call it whenever the output size changes.
    static void SetScreenSize(int width, int height);

    // Button 0 is the primary pointer; no other button is tracked, so they are never down.
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    // Screen pixels with the origin at the BOTTOM-LEFT, y up, z = 0: what a camera's
    // screen-to-world conversion expects. The latest position of the frame.
    static glm::vec3 MousePosition();
    // Fingers on the screen; a held mouse button counts as one finger.
    static int TouchCount();
    // Any key or the pointer held.
    static bool AnyKey();

    // Mouse-wheel notches turned this frame, positive away from the user (up).
    static float MouseScrollDelta();

    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
};

}  // namespace engine
