/*
 * Works out each rectangle's size from its parent's size and its own anchors, on demand, and
 * writes the resulting position into the Transform. Position flows both ways: a move made directly
 * on the Transform is folded back into anchoredPosition_ before that value is read, saved or
 * replaced. Setters that affect size or pivot absorb such a move first, store the new value, make
 * cached sizes stale, then lay out the subtree.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout_internal.h"

namespace engine {

namespace detail {
namespace {
// One epoch serves all rectangles, so a single increment makes every cached size stale without
// walking the tree.
std::uint64_t layoutEpoch = 1;
std::uint64_t layoutRevision = 1;
}  // namespace
std::uint64_t LayoutEpoch() {
    return layoutEpoch;
}
std::uint64_t LayoutRevision() {
    return layoutRevision;
}
void InvalidateLayout() {
    ++layoutEpoch;
    ++layoutRevision;
}
void RefreshSizes() {
    ++layoutEpoch;
}
}  // namespace detail

void RectTransform::Awake() {
    ApplyLayout();
}

void RectTransform::Fields(FieldVisitor& f) {
    // A move made through the Transform must reach anchoredPosition_ before it is written out.
    if (!f.IsReading()) AbsorbTransformMove();
    // Reading stores values and makes sizes stale but moves nothing; the position follows at the
    // next ApplyLayout, such as the one in Awake.
    if (f.IsReading()) detail::InvalidateLayout();
    f.Optional("anchorMin", anchorMin_);
    f.Optional("anchorMax", anchorMax_);
    f.Optional("pivot", pivot_);
    f.Optional("anchoredPosition", anchoredPosition_);
    f.Optional("sizeDelta", sizeDelta_);
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform->Parent();
    if (!parent) return nullptr;
    // Reparenting changes the pointer and so misses the cache. A parent found without a rectangle
    // is searched again on each call, so one added later is picked up.
    if (parent == cachedParent_) {
        if (RectTransform* cached = cachedParentRect_.Get()) return cached;
    }
    cachedParent_ = parent;
    RectTransform* rect = parent->gameObject->GetComponent<RectTransform>();
    cachedParentRect_ = rect;
    return rect;
}

glm::vec2 RectTransform::Size() const {
    const Transform* parentTransform = transform->Parent();
    // Comparing the parent as well catches a reparented rectangle even when the epoch has not
    // moved.
    if (sizeEpoch_ == detail::LayoutEpoch() && sizeParent_ == parentTransform) return cachedSize_;
    if (drivingCanvas_ && drivingCanvas_->IsRootCanvas()) {
        cachedSize_ = drivingCanvas_->Size();
    } else {
        const RectTransform* parent = ParentRect();
        const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
        // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of -20, the width is
        // 400 - 20 = 380. Without a parent rectangle, sizeDelta is the whole size.
        cachedSize_ = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
    }
    sizeEpoch_ = detail::LayoutEpoch();
    sizeParent_ = parentTransform;
    return cachedSize_;
}

UiRect RectTransform::Rect() const {
    const glm::vec2 size = Size();
    // The pivot is the local origin: a size of 100 by 40 with a centred pivot starts at (-50,
    // -20).
    return {-pivot_ * size, size};
}

glm::vec2 RectTransform::AnchorPoint() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2(0.0f);
    const UiRect parentRect = parent->Rect();
    // The pivot also picks the point between the two anchors: with anchors 0 and 1 and a pivot of
    // 0.5, it is the parent's middle.
    const glm::vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.min + parentRect.size * anchor;
}

void RectTransform::AbsorbTransformMove() const {
    // Until the first layout, written_ holds nothing to compare with, and the Transform's starting
    // position must not pass for a move.
    if (!hasWritten_) return;
    const glm::vec3 local = transform->LocalPosition();
    if (local.x == written_.x && local.y == written_.y) return;
    // The offset is measured with the current anchors and pivot, so setters call this before
    // changing them.
    anchoredPosition_ = glm::vec2(local) - AnchorPoint();
    written_ = glm::vec2(local);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    AbsorbTransformMove();
    return anchoredPosition_;
}

void RectTransform::ApplyLayout() {
    if (drivingCanvas_ && drivingCanvas_->IsRootCanvas()) return;  // the canvas places itself
    AbsorbTransformMove();
    const glm::vec2 target = AnchorPoint() + anchoredPosition_;
    const glm::vec3 local = transform->LocalPosition();
    // The depth is kept, and a position that already matches is not written again.
    if (!hasWritten_ || local.x != target.x || local.y != target.y)
        transform->SetLocalPosition({target, local.z});
    written_ = target;
    hasWritten_ = true;
}

void RectTransform::ApplyLayoutTree() {
    ApplyLayout();
    for (std::size_t i = 0; i < gameObject->ChildCount(); ++i) {
        // The walk stops at a child without a RectTransform; rectangles below it have no parent
        // rectangle to follow.
        if (auto* child = gameObject->Child(i)->GetComponent<RectTransform>())
            child->ApplyLayoutTree();
    }
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    // Without this, ApplyLayout would notice an earlier Transform move and overwrite the new
    // position with it.
    AbsorbTransformMove();
    anchoredPosition_ = position;
    ApplyLayout();
}

// Changes of size move the children's anchor points: lay the subtree out at once.
void RectTransform::SetAnchorMin(glm::vec2 anchor) {
    SetAnchors(anchor, anchorMax_);
}

void RectTransform::SetAnchorMax(glm::vec2 anchor) {
    SetAnchors(anchorMin_, anchor);
}

// Setting what a rectangle already has changes no layout, so drawn canvases stay as built;
// sizes are still worked out again, as a reparented rectangle may have a stale one.
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    AbsorbTransformMove();
    const bool changed = min != anchorMin_ || max != anchorMax_;
    anchorMin_ = min;
    anchorMax_ = max;
    if (changed)
        detail::InvalidateLayout();
    else
        detail::RefreshSizes();
    ApplyLayoutTree();
}

void RectTransform::SetPivot(glm::vec2 pivot) {
    AbsorbTransformMove();
    const bool changed = pivot != pivot_;
    pivot_ = pivot;
    if (changed)
        detail::InvalidateLayout();
    else
        detail::RefreshSizes();
    // The pivot shifts this rectangle's own minimum corner, and with it the children's anchor
    // points, so they are placed again too.
    ApplyLayoutTree();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    AbsorbTransformMove();
    const bool changed = sizeDelta != sizeDelta_;
    sizeDelta_ = sizeDelta;
    if (changed)
        detail::InvalidateLayout();
    else
        detail::RefreshSizes();
    ApplyLayoutTree();
}

void RectTransform::SetSize(glm::vec2 size) {
    const RectTransform* parent = ParentRect();
    const glm::vec2 parentSize = parent ? parent->Size() : glm::vec2(0.0f);
    // The reverse of the sum in Size: for a width of 500 in a parent 800 wide with anchors at 0.25
    // and 0.75, sizeDelta becomes 100. If the parent is resized later, the width still follows it.
    SetSizeDelta(size - parentSize * (anchorMax_ - anchorMin_));
}

void RectTransform::StretchToParent() {
    AbsorbTransformMove();
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    pivot_ = glm::vec2(0.5f);
    sizeDelta_ = glm::vec2(0.0f);
    anchoredPosition_ = glm::vec2(0.0f);
    // The fields were set directly rather than through the setters, so one pass lays out all five
    // changes.
    detail::InvalidateLayout();
    ApplyLayoutTree();
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    const UiRect rect = Rect();
    const glm::vec2 max = rect.Max();
    // The order is bottom-left, top-left, top-right, bottom-right.
    corners[0] = transform->TransformPoint({rect.min.x, rect.min.y, 0.0f});
    corners[1] = transform->TransformPoint({rect.min.x, max.y, 0.0f});
    corners[2] = transform->TransformPoint({max.x, max.y, 0.0f});
    corners[3] = transform->TransformPoint({max.x, rect.min.y, 0.0f});
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
    // The screen point is taken as a world position at depth 0, so this relies on world units
    // being screen pixels. The inverse also undoes rotation and scale, leaving a plain rectangle
    // test.
    const glm::vec3 local = transform->InverseTransformPoint({screenPoint, 0.0f});
    return Rect().Contains(glm::vec2(local));
}

int RectTransform::GetSiblingIndex() const {
    return transform->GetSiblingIndex();
}

void RectTransform::SetSiblingIndex(int index) {
    transform->SetSiblingIndex(index);
}

void RectTransform::SetAsFirstSibling() {
    transform->SetAsFirstSibling();
}

void RectTransform::SetAsLastSibling() {
    transform->SetAsLastSibling();
}

}  // namespace engine
