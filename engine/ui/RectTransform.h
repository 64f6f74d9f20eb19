#pragma once
// RectTransform: where an interface element sits in its parent's rectangle. The anchors are
// fractions of the parent's rectangle (min and max; equal anchors pin a point, different ones
// stretch); the pivot is the fraction of the element's own rectangle that its position names;
// the anchored position is the pivot's offset from the anchor point; sizeDelta is the size
// beyond the anchors' span. All in canvas units (the canvas's reference pixels).
//
// The element's Transform carries the result: its local position is kept equal to the anchor
// point plus the anchored position, so world positions, scale and rotation work as for any
// object. Code that moves the Transform directly moves the anchored position with it.
//
// Interface world space is screen pixels from the bottom-left (see Canvas).
// The component's enabled flag has no meaning.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;

struct UiRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform final : public Behaviour {
public:
    glm::vec2 AnchorMin() const { return anchorMin_; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot);

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 sizeDelta);
    // Sets sizeDelta so that the rectangle has this size under the current anchors.
    void SetSize(glm::vec2 size);
    // Stretches over the whole parent rectangle (anchors 0..1, no size delta, centred).
    void StretchToParent();

    // The rectangle's size in canvas units.
    glm::vec2 Size() const;
    // The rectangle in the element's local space, the pivot at the origin.
    UiRect Rect() const;
    // World (screen pixel) corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 corners[4]) const;
    // Whether a screen point (pixels from the bottom-left) falls inside the rectangle.
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // The parent's RectTransform, or null at the top of an interface or under a plain object
    // (which then counts as an empty rectangle at its origin).
    RectTransform* ParentRect() const;

    // Sibling order is drawing order: later siblings draw on top and are hit first.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();

    // Brings the Transform's local position up to date after the parent's size changed; the
    // canvas does it for its whole tree every frame and before every raycast.
    void ApplyLayout();

    void Awake() override;
    void Fields(FieldVisitor& fields) override;

private:
    friend class Canvas;

    glm::vec2 AnchorPoint() const;
    // Takes over a move made directly on the Transform since the last write.
    void AbsorbTransformMove() const;
    void ApplyLayoutTree();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    mutable glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};

    mutable glm::vec2 written_{0.0f};  // the local position this component last wrote
    mutable bool hasWritten_ = false;
    Canvas* drivingCanvas_ = nullptr;  // a root canvas on this object sizes the rectangle
    mutable const Transform* cachedParent_ = nullptr;
    mutable Ref<RectTransform> cachedParentRect_;
    mutable glm::vec2 cachedSize_{0.0f};
    mutable std::uint64_t sizeEpoch_ = 0;  // 0: never computed
    mutable const Transform* sizeParent_ = nullptr;
};

}  // namespace engine
