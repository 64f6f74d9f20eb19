/*
 * Keeps a button's press state and shows it as a tint on a graphic. Pointer events and enable
 * changes update pressed_ and then call ApplyTint, which picks one of three colours. A click runs
 * the onClick actions only while the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Fields(FieldVisitor& f) {
    f.Optional("interactable", interactable_);
    f.Optional("normalColor", normalColor_);
    f.Optional("pressedColor", pressedColor_);
    f.Optional("disabledColor", disabledColor_);
    f.Optional("targetGraphic", targetGraphic_);
    f.Optional("onClick", onClick_.DataActions());
}

Graphic* Button::TargetGraphic() const {
    // The assigned graphic wins over one on the button's own object; the result can be null, so
    // callers check it.
    if (Graphic* graphic = targetGraphic_.Get()) return graphic;
    return gameObject->GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic goes back to white, or it would keep the last state colour.
    if (Graphic* old = TargetGraphic(); old && old != graphic) old->SetTint(glm::vec4(1.0f));
    targetGraphic_ = graphic;
    ApplyTint();
}

void Button::SetColors(glm::vec4 normal, glm::vec4 pressed, glm::vec4 disabled) {
    normalColor_ = normal;
    pressedColor_ = pressed;
    disabledColor_ = disabled;
    ApplyTint();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Forgets the press, so the button does not come back looking pressed.
    if (!interactable_) pressed_ = false;
    ApplyTint();
}

void Button::ApplyTint() {
    Graphic* graphic = TargetGraphic();
    if (!graphic) return;
    // A button that would not take a touch looks it, whether it is not interactable or its
    // component is switched off.
    if (!interactable_ || !Enabled()) {
        graphic->SetTint(disabledColor_);
    } else {
        graphic->SetTint(pressed_ && IsActiveAndEnabled() ? pressedColor_ : normalColor_);
    }
}

void Button::Click() {
    if (!IsInteractable()) return;
    onClick_.Invoke(*gameObject);
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    // Not guarded by IsInteractable, so a release always ends the press.
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    // Cleared before tinting, so no press outlasts the disable.
    pressed_ = false;
    ApplyTint();
}

}  // namespace engine
