#pragma once
// ScrollRect: a view that moves its content under drags. While dragged the content follows the
// pointer on the enabled axes and the scroll view measures its velocity; released, it glides on
// with that velocity (inertia), which decays by the deceleration rate each second (0.135: the
// speed falls to 13.5 % in one second), until it drops below one unit per second. A new press
// stops the glide. Elastic content is pulled back when dragged past the view's edges; clamped
// content cannot leave them; unrestricted content goes anywhere.
// All in the content's anchored units (canvas units) and real time, so slow motion does not
// slow the interface. Disabling the component stops any drag and glide.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class RectTransform;

class ScrollRect final : public Behaviour, public DragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* Content() const { return content_.Get(); }
    void SetContent(RectTransform* content) { content_ = content; }
    // The view's rectangle: the viewport if set, otherwise this object's own.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* viewport) { viewport_ = viewport; }

    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType GetMovementType() const { return movementType_; }
    void SetMovementType(MovementType type) { movementType_ = type; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float DecelerationRate() const { return decelerationRate_; }
    void SetDecelerationRate(float rate) { decelerationRate_ = rate; }

    // Canvas units per second.
    glm::vec2 Velocity() const { return velocity_; }
    void SetVelocity(glm::vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    // The content's anchored position.
    glm::vec2 ContentPosition() const;
    void SetContentPosition(glm::vec2 position);
    bool IsDragging() const { return dragging_; }

    void OnPotentialDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    void LateUpdate() override;
    void OnDisable() override;
    void Fields(FieldVisitor& fields) override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
    };
    // The pointer in the view's local space.
    glm::vec2 ViewPoint(glm::vec2 screenPoint) const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    // How far the content, moved by `delta`, would have to move back to respect the edges.
    glm::vec2 EdgeOffset(glm::vec2 delta) const;

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = false;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    bool hasPrevious_ = false;
};

}  // namespace engine
