#pragma once
// EventSystem: turns the primary pointer into interface events. Each frame (in Update) it
// raycasts the canvases at the pointer's press, drag and release and routes:
//   press   -> OnPointerDown of the press handler (see PointerHandler.h) under the pointer,
//              OnPotentialDrag of the drag handler under it;
//   moving  -> once the pointer has gone DragThreshold pixels from the press, the drag handler
//              gets OnBeginDrag and then OnDrag; if it is not the press handler, the press is
//              taken over (OnPointerUp, no click). The drag handler is the one under the press
//              even if it was switched off then: switched on by the time the drag begins (its
//              owner decides on the press frame), it takes the drag; still off, this press has
//              no drag and the press handler keeps the press;
//   release -> OnPointerUp; OnPointerClick when the handler under the release is the one
//              pressed; OnEndDrag when dragging.
// Disabled, or on an inactive object, it routes nothing, and a press under way is cut short.
// When several are enabled the one enabled last is current.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class EventSystem final : public Behaviour {
public:
    // Pixels the pointer moves from its press before a drag begins.
    static constexpr float DEFAULT_DRAG_THRESHOLD = 10.0f;

    // The current event system, or null.
    static EventSystem* Current();

    // Every raycast-target graphic under a screen point (pixels from the bottom-left) on every
    // root canvas, topmost first. `hits` is cleared first; keep it across calls to reuse it.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastHit>& hits);
    // Whether any raycast target lies under the pointer.
    bool IsPointerOverGameObject();

    float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    // The object whose handler holds the current press, or null.
    GameObject* PressTarget() const;
    bool IsDragging() const { return dragging_; }

    ~EventSystem() override;

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& fields) override;

private:
    void Press(glm::vec2 position);
    void Hold(glm::vec2 position);
    void Release(glm::vec2 position);
    // Ends the press under way without a click.
    void Cancel();
    // What every end of a press shares: the drag ends, the press is forgotten.
    void EndPress(const PointerEvent& event);
    GameObject* TopmostAt(glm::vec2 position);

    float dragThreshold_ = DEFAULT_DRAG_THRESHOLD;
    bool pressing_ = false;
    bool dragging_ = false;
    Ref<Component> press_;  // a PointerHandler
    Ref<Component> drag_;   // a DragHandler
    glm::vec2 pressPosition_{0.0f};
    glm::vec2 lastPosition_{0.0f};
    std::vector<RaycastHit> hits_;
    std::vector<Canvas*> canvases_;
};

// The first component, from `object` up through its parents, that is a handler of type
// Handler and enabled on an active object (or switched off too, with `includeSwitchedOff`);
// null if none.
template <class Handler>
Component* FindEventHandler(GameObject* object, bool includeSwitchedOff = false) {
    for (; object; object = object->Parent()) {
        if (!object->ActiveInHierarchy()) continue;
        for (const auto& component : object->Components()) {
            if (!dynamic_cast<Handler*>(component.get())) continue;
            const auto* behaviour = dynamic_cast<const Behaviour*>(component.get());
            if (behaviour && !includeSwitchedOff && !behaviour->IsActiveAndEnabled()) continue;
            return component.get();
        }
    }
    return nullptr;
}

}  // namespace engine
