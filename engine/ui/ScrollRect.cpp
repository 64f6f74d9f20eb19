/*
 * Turns drag events into content movement and carries that movement on after release. A drag
 * stores where the pointer and the content started, and each drag event places the content
 * relative to that pair. The late update measures velocity while a drag runs; otherwise it glides
 * the content or springs it back. Both paths ask EdgeOffset how much of a proposed move must be
 * taken back, then write through SetContentPosition. They share velocity_, dragging_ and the
 * previous position, so moves count only between the begin and end events.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields_internal.h"

namespace engine {

namespace {

// Below this speed (units per second) a glide stops.
constexpr float STOP_SPEED = 1.0f;
// How quickly the measured drag velocity follows the pointer.
constexpr float VELOCITY_SMOOTHING = 10.0f;

// How far content dragged `overStretch` past an edge actually goes: less and less the
// further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
    // The division below needs a positive size, so a view without extent gives no stretch.
    if (viewSize <= 0.0f) return 0.0f;
    // Keeps the sign of overStretch and stays below viewSize. Pulled 100 units over a 200 unit
    // view: 100 * 0.55 / 200 = 0.275, and 1 - 1 / 1.275 = 0.216, so the content goes about 43
    // units.
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0.0f ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x), so the step shrinks smoothly even when a frame is long.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step reached or passed the target from either side. Landing exactly on it with
    // no speed prevents swinging around the edge.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace

// Only settings are visited; velocity, drag state and the previous position are runtime state and
// stay out.
void ScrollRect::Fields(FieldVisitor& f) {
    f.Optional("content", content_);
    f.Optional("viewport", viewport_);
    f.Optional("horizontal", horizontal_);
    f.Optional("vertical", vertical_);
    detail::OptionalEnum(f, *this, "movementType", movementType_, MovementType::Clamped,
                         MovementType::Elastic);
    f.Optional("elasticity", elasticity_);
    f.Optional("inertia", inertia_);
    f.Optional("decelerationRate", decelerationRate_);
}

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* viewport = viewport_.Get()) return viewport;
    return gameObject->GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::ContentPosition() const {
    const RectTransform* content = content_.Get();
    return content ? content->AnchoredPosition() : glm::vec2(0.0f);
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* content = content_.Get();
    if (!content) return;
    const glm::vec2 current = content->AnchoredPosition();
    // A disabled axis keeps its present coordinate whatever the caller passes. Edge limits are not
    // applied here; the drag and update code applies them beforehand.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position != current) content->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::ViewPoint(glm::vec2 screenPoint) const {
    const RectTransform* view = Viewport();
    if (!view) return screenPoint;
    return glm::vec2(view->transform->InverseTransformPoint({screenPoint, 0.0f}));
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = Viewport();
    if (!view) return {};
    const UiRect rect = view->Rect();
    return {rect.min, rect.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* content = content_.Get();
    const RectTransform* view = Viewport();
    if (!content || !view) return {};
    glm::vec3 corners[4];
    content->GetWorldCorners(corners);
    Bounds bounds{glm::vec2(std::numeric_limits<float>::max()),
                  glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& corner : corners) {
        // Measuring in the view's local space makes the result comparable with ViewBounds. Taking
        // the extremes of all four corners gives an enclosing box even for rotated content.
        const glm::vec2 p(view->transform->InverseTransformPoint(corner));
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    // Content smaller than the view counts as view-sized around its pivot, so it rests at
    // its pivot side instead of jittering between the edges.
    const Bounds viewBounds = ViewBounds();
    const glm::vec2 size = bounds.max - bounds.min, viewSize = viewBounds.max - viewBounds.min;
    const glm::vec2 pivot = content->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = viewSize[axis] - size[axis];
        if (excess > 0.0f) {
            // With a view 300 high, content 100 high and pivot y 1, the excess of 200 all goes
            // below: the top edge stays and the bottom drops by 200.
            bounds.min[axis] -= excess * pivot[axis];
            bounds.max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
    return bounds;
}

glm::vec2 ScrollRect::EdgeOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType_ == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    const Bounds content = ContentBounds();
    const bool axes[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        const float min = content.min[axis] + delta[axis];
        const float max = content.max[axis] + delta[axis];
        // A low edge inside the view leaves a gap there, so the offset is negative; a gap at the
        // high edge gives a positive one. View 0..300 and content 20..920 give -20. ContentBounds
        // is at least view-sized, so both gaps cannot be open at once. The small tolerance ignores
        // rounding noise.
        if (min > view.min[axis] + 0.001f) {
            offset[axis] = view.min[axis] - min;
        } else if (max < view.max[axis] - 0.001f) {
            offset[axis] = view.max[axis] - max;
        }
    }
    return offset;
}

// dragging_ stays false here, so elastic content that is past an edge still springs back under a
// press that has not become a drag.
void ScrollRect::OnPotentialDrag(const PointerEvent&) {
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    if (!IsActiveAndEnabled() || !content_.Get()) return;
    // From where the finger went down, so the content stays under it.
    pointerStart_ = ViewPoint(event.pressPosition);
    // Both starts stay fixed for the whole drag, so OnDrag computes an absolute position and no
    // error builds up between events.
    contentStart_ = ContentPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!dragging_ || !IsActiveAndEnabled() || !content_.Get()) return;
    glm::vec2 position = contentStart_ + (ViewPoint(event.position) - pointerStart_);
    // EdgeOffset measures the content where it is now, so it needs the remaining move, not the
    // distance from the drag's start.
    const glm::vec2 offset = EdgeOffset(position - ContentPosition());
    if (movementType_ == MovementType::Clamped) {
        position += offset;
    } else if (movementType_ == MovementType::Elastic) {
        const Bounds view = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            // The offset points back to the edge, so subtracting the damped amount and then adding
            // the offset leaves the content that amount outside. An offset of -100 in a 200 unit
            // view ends about 43 past the edge.
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], view.max[axis] - view.min[axis]);
        }
        position += offset;
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    // velocity_ is left as measured; LateUpdate starts the glide from it.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
    // Otherwise a move made while disabled would be read as one frame's speed after enabling.
    hasPrevious_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content_.Get()) return;
    const float dt = Time::unscaledDeltaTime;
    // The velocity measurement below divides by dt.
    if (dt <= 0.0f) return;
    const bool axes[2] = {horizontal_, vertical_};
    const glm::vec2 current = ContentPosition();
    const glm::vec2 offset = EdgeOffset(glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = current;
        for (int axis = 0; axis < 2; ++axis) {
            if (!axes[axis]) {
                velocity_[axis] = 0.0f;
                continue;
            }
            // The spring takes over the current speed and aims at the edge, which is the position
            // plus the offset.
            if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity_, dt);
                velocity_[axis] = std::abs(speed) < STOP_SPEED ? 0.0f : speed;
            } else if (inertia_) {
                const float rate = std::clamp(decelerationRate_, 0.0f, 1.0f);
                // Raising the rate to dt makes the decay independent of frame length. At 0.135 and
                // a 0.02 s frame the factor is about 0.961, so 1000 units per second becomes 961.
                velocity_[axis] *= std::pow(rate, dt);
                if (std::abs(velocity_[axis]) < STOP_SPEED) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        if (movementType_ == MovementType::Clamped) {
            // Held at an edge: no speed left on that axis.
            const glm::vec2 back = EdgeOffset(position - current);
            position += back;
            for (int axis = 0; axis < 2; ++axis) {
                if (back[axis] != 0.0f) velocity_[axis] = 0.0f;
            }
        }
        SetContentPosition(position);
    }
    const glm::vec2 now = ContentPosition();
    // Measured from the content rather than the pointer, so resistance at an edge lowers the
    // release speed too.
    if (dragging_ && inertia_ && hasPrevious_) {
        const glm::vec2 measured = (now - previousPosition_) / dt;
        // Closes a share of the gap each frame: at dt 0.02 it is 0.2, so a steady 500 gives 100,
        // then 180. The cap at 1 prevents overshoot on frames longer than 0.1 s.
        velocity_ += (measured - velocity_) * std::min(1.0f, dt * VELOCITY_SMOOTHING);
    }
    previousPosition_ = now;
    hasPrevious_ = true;
}

}  // namespace engine
