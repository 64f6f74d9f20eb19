/*
 * Holds the colour state drawable elements share and stamps a new revision whenever it really
 * changes. Setters return early on equal values, so repeating a colour every frame forces no
 * rebuild. Hit tests go through the lazily found rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshWriter.h"

namespace engine {

namespace {
// Shared by all graphics, so no two stamps match; starting at 1 leaves 0 unused.
std::uint64_t nextRevision = 1;
}

Graphic::Graphic() : revision_(nextRevision++) {}

void Graphic::MarkChanged() {
    revision_ = nextRevision++;
}

void Graphic::SetColor(glm::vec4 color) {
    if (color == color_) return;
    color_ = color;
    MarkChanged();
}

void Graphic::SetAlpha(float alpha) {
    if (alpha == color_.a) return;
    color_.a = alpha;
    MarkChanged();
}

void Graphic::SetTint(glm::vec4 tint) {
    if (tint == tint_) return;
    tint_ = tint;
    MarkChanged();
}

void Graphic::Awake() {
    // Called for its side effect: the RectTransform exists from here on.
    Rect();
}

void Graphic::Fields(FieldVisitor& f) {
    f.Optional("color", color_);
    f.Optional("raycastTarget", raycastTarget_);
    // Reading writes the members directly, bypassing the setters' stamps.
    if (f.IsReading()) MarkChanged();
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

glm::u8vec4 Graphic::VertexColor() const {
    // Alpha multiplies too: 0.5 under a 0.5 tint gives 0.25.
    return ToColor8(color_ * tint_);
}

}  // namespace engine
