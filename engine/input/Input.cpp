#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

// A button as the game sees it: at most one edge per frame, the rest carried. Edges always
// alternate, so the carried edges are known by their count alone.
class Button {
public:
    // A down or up report from the platform; repeats of the current state are dropped.
    void Feed(bool down) {
        if (down == physical) return;
        physical = down;
        ++frameEdges;
    }

    // Applies this frame's edges: one now, the others next frames.
    void EndFrame() {
        pressed = false;
        released = false;
        // Many edges in one frame shrink to the one that changes the state now, plus the one
        // that brings it back if the frame ended where it started.
        if (frameEdges > 0) carried += (frameEdges % 2 == 1) ? 1 : 2;
        frameEdges = 0;
        if (carried == 0) return;
        held = !held;
        pressed = held;
        released = !held;
        --carried;
        // Never more than a press and a release behind the platform.
        if (carried > 2) carried = (carried % 2 == 1) ? 1 : 2;
    }

    bool held = false;
    bool pressed = false;
    bool released = false;

private:
    bool physical = false;
    int frameEdges = 0;
    int carried = 0;
};

struct State {
    Button pointer;
    std::array<Button, KEY_COUNT> keys;
    glm::vec2 position{0.0f, 0.0f};  // from the top-left
    int fingers = 0;
    float wheel = 0.0f;  // this frame's
};

State state;
int screenHeight = 0;

// Null for a key value outside the enumeration (a cast gone wrong).
Button* KeyButton(Key key) {
    const int index = static_cast<int>(key);
    assert(index >= 0 && index < KEY_COUNT);
    if (index < 0 || index >= KEY_COUNT) return nullptr;
    return &state.keys[static_cast<size_t>(index)];
}

struct KeyNameEntry {
    std::string_view name;
    Key key;
};

constexpr KeyNameEntry NAMED_KEYS[] = {
    {"Escape", Key::Escape}, {"AC_Back", Key::Back},  {"Back", Key::Back},
    {"Space", Key::Space},   {"Return", Key::Return}, {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},       {"Left", Key::Left},     {"Right", Key::Right},
    {"Up", Key::Up},         {"Down", Key::Down},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') {
            return static_cast<Key>(static_cast<int>(Key::Num0) + (c - '0'));
        }
        return std::nullopt;
    }
    for (const KeyNameEntry& entry : NAMED_KEYS) {
        if (SameIgnoringCase(entry.name, name)) return entry.key;
    }
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    static constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr std::string_view DIGITS = "0123456789";
    const int index = static_cast<int>(key);
    if (key >= Key::A && key <= Key::Z) {
        return LETTERS.substr(static_cast<size_t>(index - static_cast<int>(Key::A)), 1);
    }
    if (key >= Key::Num0 && key <= Key::Num9) {
        return DIGITS.substr(static_cast<size_t>(index - static_cast<int>(Key::Num0)), 1);
    }
    for (const KeyNameEntry& entry : NAMED_KEYS) {
        if (entry.key == key) return entry.name;
    }
    return "?";
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    state.wheel = 0.0f;
    for (const InputEvent& event : events) {
        switch (event.type) {
            case InputEvent::Type::PointerDown:
                state.position = event.position;
                state.pointer.Feed(true);
                break;
            case InputEvent::Type::PointerMove:
                state.position = event.position;
                break;
            case InputEvent::Type::PointerUp:
                state.pointer.Feed(false);
                break;
            case InputEvent::Type::Fingers:
                assert(event.fingers >= 0);
                state.fingers = std::max(event.fingers, 0);
                break;
            case InputEvent::Type::KeyDown:
            case InputEvent::Type::KeyUp:
                if (Button* key = KeyButton(event.key)) {
                    key->Feed(event.type == InputEvent::Type::KeyDown);
                }
                break;
            case InputEvent::Type::Wheel:
                if (std::isfinite(event.wheel)) state.wheel += event.wheel;
                break;
        }
    }
    state.pointer.EndFrame();
    for (Button& key : state.keys)
        key.EndFrame();
}

void Input::Reset() {
    state = State{};
}

void Input::SetScreenSize(int width, int height) {
    // Only the height matters: x already runs left to right.
    assert(width >= 0 && height >= 0);
    static_cast<void>(width);
    screenHeight = std::max(height, 0);
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state.pointer.pressed;
}

bool Input::GetMouseButton(int button) {
    return button == 0 && state.pointer.held;
}

bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state.pointer.released;
}

glm::vec3 Input::MousePosition() {
    return {state.position.x, static_cast<float>(screenHeight) - state.position.y, 0.0f};
}

int Input::TouchCount() {
    return std::max(state.fingers, state.pointer.held ? 1 : 0);
}

bool Input::AnyKey() {
    if (state.pointer.held) return true;
    return std::any_of(state.keys.begin(), state.keys.end(),
                       [](const Button& key) { return key.held; });
}

float Input::MouseScrollDelta() {
    return state.wheel;
}

bool Input::GetKeyDown(Key key) {
    const Button* button = KeyButton(key);
    return button && button->pressed;
}

bool Input::GetKey(Key key) {
    const Button* button = KeyButton(key);
    return button && button->held;
}

bool Input::GetKeyUp(Key key) {
    const Button* button = KeyButton(key);
    return button && button->released;
}

}  // namespace engine
