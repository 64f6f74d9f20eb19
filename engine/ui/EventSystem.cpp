/*
 * Turns the mouse button and position into pointer and drag events for interface handlers, one
 * press at a time. Update runs Press, Hold and Release in that order, so a button that goes down
 * and up within one frame can still make a whole press. Press picks a press handler and a drag
 * handler from the topmost object, Hold may hand the press over to the drag, and Release may add a
 * click. Handlers are held as references and checked by Live before use, because a callback can
 * destroy or disable them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Fields.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// The last one enabled is current; when it is disabled, the one enabled before it takes over.
std::vector<EventSystem*> enabledSystems;

// Delivers to a handler kept across frames only while it is still there and enabled.
template <class Handler>
Handler* Live(const Ref<Component>& ref) {
    Component* component = ref.Get();
    if (!component) return nullptr;
    const auto* behaviour = dynamic_cast<const Behaviour*>(component);
    // A component that is not a Behaviour has no enabled state to ask for, so it counts as live.
    if (behaviour && !behaviour->IsActiveAndEnabled()) return nullptr;
    return dynamic_cast<Handler*>(component);
}

}  // namespace

EventSystem* EventSystem::Current() {
    return enabledSystems.empty() ? nullptr : enabledSystems.back();
}

EventSystem::~EventSystem() {
    enabledSystems.erase(std::remove(enabledSystems.begin(), enabledSystems.end(), this),
                         enabledSystems.end());
}

void EventSystem::OnEnable() {
    enabledSystems.push_back(this);
}

void EventSystem::OnDisable() {
    // Comes first so that the handlers held still get their up and end-drag calls.
    Cancel();
    enabledSystems.erase(std::remove(enabledSystems.begin(), enabledSystems.end(), this),
                         enabledSystems.end());
}

void EventSystem::Fields(FieldVisitor& f) {
    f.Optional("dragThreshold", dragThreshold_);
}

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastHit>& hits) {
    hits.clear();
    Canvas::RootCanvases(canvases_);
    for (Canvas* canvas : canvases_)
        canvas->Raycast(screenPoint, hits);
    // Canvases come bottom first and each lists its hits bottom first.
    std::reverse(hits.begin(), hits.end());
}

// Overwrites hits_, the list TopmostAt also uses.
bool EventSystem::IsPointerOverGameObject() {
    const glm::vec3 position = Input::MousePosition();
    RaycastAll({position.x, position.y}, hits_);
    return !hits_.empty();
}

// Also null once a drag has taken the press over from another handler.
GameObject* EventSystem::PressTarget() const {
    Component* component = press_.Get();
    return component ? component->gameObject : nullptr;
}

GameObject* EventSystem::TopmostAt(glm::vec2 position) {
    RaycastAll(position, hits_);
    return hits_.empty() ? nullptr : hits_.front().gameObject;
}

void EventSystem::Update() {
    const glm::vec3 mouse = Input::MousePosition();
    const glm::vec2 position(mouse.x, mouse.y);
    if (Input::GetMouseButtonDown()) Press(position);
    // pressing_ is tested again at each step, since a callback may have disabled this system and
    // so cancelled the press.
    if (pressing_ && Input::GetMouseButton()) Hold(position);
    if (pressing_ && Input::GetMouseButtonUp()) Release(position);
}

void EventSystem::Press(glm::vec2 position) {
    // Ends a press whose release was not seen before a new one begins.
    Cancel();
    GameObject* top = TopmostAt(position);
    pressing_ = true;
    dragging_ = false;
    pressPosition_ = lastPosition_ = position;
    press_ = FindEventHandler<PointerHandler>(top);
    drag_ = FindEventHandler<DragHandler>(top, true);
    const PointerEvent event{position, position, {0.0f, 0.0f}};
    // Both handlers are chosen before either is told, so changes made in OnPointerDown do not
    // alter who gets the drag.
    if (auto* handler = Live<PointerHandler>(press_)) handler->OnPointerDown(event);
    if (auto* handler = Live<DragHandler>(drag_)) handler->OnPotentialDrag(event);
}

void EventSystem::Hold(glm::vec2 position) {
    PointerEvent event{position, pressPosition_, position - lastPosition_};
    // Measured from where the press began, so slow moves add up: with a threshold of 10, steps of
    // 4 in a line start the drag on the third.
    if (!dragging_ && drag_.Get() && glm::distance(position, pressPosition_) >= dragThreshold_ &&
        !Live<DragHandler>(drag_)) {
        drag_.Reset();  // still switched off: this press has no drag
    }
    if (!dragging_ && drag_.Get() && glm::distance(position, pressPosition_) >= dragThreshold_) {
        dragging_ = true;
        if (auto* handler = Live<DragHandler>(drag_)) handler->OnBeginDrag(event);
        // A component that handles both keeps its press, and can still be clicked on release.
        if (press_.Get() && press_.Get() != drag_.Get()) {
            // The drag takes the press over: no click for what was pressed.
            if (auto* handler = Live<PointerHandler>(press_)) handler->OnPointerUp(event);
            press_.Reset();
        }
    }
    if (dragging_ && position != lastPosition_) {
        if (auto* handler = Live<DragHandler>(drag_)) handler->OnDrag(event);
    }
    lastPosition_ = position;
}

void EventSystem::Release(glm::vec2 position) {
    const PointerEvent event{position, pressPosition_, position - lastPosition_};
    if (auto* handler = Live<PointerHandler>(press_)) {
        handler->OnPointerUp(event);
        // The release must land on the same handler: sliding off a button does not click it.
        if (FindEventHandler<PointerHandler>(TopmostAt(position)) == press_.Get()) {
            // Asked again because OnPointerUp may have destroyed the handler, and two nulls
            // compare equal above.
            if (auto* again = Live<PointerHandler>(press_)) again->OnPointerClick(event);
        }
    }
    EndPress(event);
}

void EventSystem::Cancel() {
    if (!pressing_) return;
    const PointerEvent event{lastPosition_, pressPosition_, {0.0f, 0.0f}};
    if (auto* handler = Live<PointerHandler>(press_)) handler->OnPointerUp(event);
    EndPress(event);
}

// Sends nothing to the press handler, so callers must send OnPointerUp first.
void EventSystem::EndPress(const PointerEvent& event) {
    if (dragging_) {
        if (auto* handler = Live<DragHandler>(drag_)) handler->OnEndDrag(event);
    }
    pressing_ = false;
    dragging_ = false;
    press_.Reset();
    drag_.Reset();
}

}  // namespace engine
