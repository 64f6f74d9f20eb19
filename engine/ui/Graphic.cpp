#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    Rect();
}

void Graphic::Fields(FieldVisitor& f) {
    f.Optional("color", color_);
    f.Optional("raycastTarget", raycastTarget_);
}

RectTransform* Graphic::Rect() const {
    if (RectTransform* rect = rect_.Get()) return rect;
    RectTransform* rect = gameObject->GetComponent<RectTransform>();
    if (!rect) rect = gameObject->AddComponent<RectTransform>();
    rect_ = rect;
    return rect;
}

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    return Rect()->ContainsScreenPoint(screenPoint);
}

UiColor8 Graphic::VertexColor() const {
    return ToColor8(color_ * tint_);
}

}  // namespace engine
