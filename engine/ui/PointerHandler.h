#pragma once
// What the event system tells the components that take the pointer. A component opts in by
// deriving from PointerHandler (press, release, click) or DragHandler (drags) next to
// Behaviour. Events go to the first such component, from the topmost graphic under the pointer
// up through its parents, that is enabled on an active object; a graphic under the pointer
// with no handler above it swallows the event.

#include <glm/vec2.hpp>

namespace engine {

struct PointerEvent {
    glm::vec2 position{0.0f};       // screen pixels from the bottom-left
    glm::vec2 pressPosition{0.0f};  // where this press began
    glm::vec2 delta{0.0f};          // movement since the previous event of this press
};

class PointerHandler {
public:
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    // Also sent when a press is taken over by a drag or cut short by the event system going
    // away, so a pressed look never sticks.
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    // Pressed and released over the same handler, without a drag taking the press over.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}

protected:
    ~PointerHandler() = default;
};

class DragHandler {
public:
    // A press began over this handler; a drag may follow.
    virtual void OnPotentialDrag(const PointerEvent& /*event*/) {}
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}

protected:
    ~DragHandler() = default;
};

}  // namespace engine
