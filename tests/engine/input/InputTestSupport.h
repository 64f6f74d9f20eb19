/*
 * Turns an InputEvent into a short text with just the values its type uses, so that a failed
 * comparison of event lists shows which event differed.
 */
#pragma once
// Readable gtest output for input events.

#include <ostream>

#include "engine/input/Input.h"

namespace engine {

// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of
// InputEvent; elsewhere it would be passed over and gtest would use its own fallback output.
inline void PrintTo(const InputEvent& e, std::ostream* os) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            *os << "down(" << e.position.x << ", " << e.position.y << ")";
            break;
        case InputEvent::Type::PointerMove:
            *os << "move(" << e.position.x << ", " << e.position.y << ")";
            break;
        case InputEvent::Type::PointerUp:
            *os << "up";
            break;
        case InputEvent::Type::Fingers:
            *os << "fingers(" << e.fingers << ")";
            break;
        case InputEvent::Type::KeyDown:
            *os << "keydown(" << KeyName(e.key) << ")";
            break;
        case InputEvent::Type::KeyUp:
            *os << "keyup(" << KeyName(e.key) << ")";
            break;
        case InputEvent::Type::Wheel:
            *os << "wheel(" << e.wheel << ")";
            break;
    }
}

}  // namespace engine
