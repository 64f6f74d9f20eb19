#pragma once
// Button: runs its click actions when clicked while interactable and enabled. Its target graphic
// (the graphic on its own object unless data names another) is tinted by state: normal,
// pressed (while a press that began on it lasts) and disabled (not interactable, or the
// component switched off: either way a touch does nothing, so it looks it). A button that
// is not interactable still catches touches, so nothing beneath it is pressed; a disabled
// button component lets events pass to a handler above it.

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/ClickActions.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

class Button final : public Behaviour, public PointerHandler {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Whether a click now would run the actions.
    bool IsInteractable() const { return interactable_ && IsActiveAndEnabled(); }

    ClickActions& OnClick() { return onClick_; }

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    glm::vec4 NormalColor() const { return normalColor_; }
    glm::vec4 PressedColor() const { return pressedColor_; }
    glm::vec4 DisabledColor() const { return disabledColor_; }
    void SetColors(glm::vec4 normal, glm::vec4 pressed, glm::vec4 disabled);
    bool IsPressed() const { return pressed_; }

    // What a click does: the actions run if the button is interactable and enabled.
    void Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnEnabledWhileInactive() override { ApplyTint(); }
    void Fields(FieldVisitor& fields) override;

private:
    void ApplyTint();

    bool interactable_ = true;
    bool pressed_ = false;
    glm::vec4 normalColor_{1.0f};
    glm::vec4 pressedColor_{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic_;
    ClickActions onClick_;
};

}  // namespace engine
