#pragma once
// FallingObjectRelease: on a pattern's root, it holds the pattern's falling pieces until the
// view comes near, so that they fall when the frog gets there rather than when the stage is
// built. A piece is released (its FallingObject enabled, which starts a fall) once the top edge
// of the view is less than `reach` below it. Every new attempt (each entry to the ready state)
// puts the pieces back where the pattern placed them, held again.
//
// Scene data: reach (optional). Reads the main camera and the game controller's play state.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

class FallingObject;

class FallingObjectRelease final : public engine::Behaviour {
public:
    float reach = 2.0f;  // world units above the view's top edge

    // Takes hold of every falling piece below it before any of them has begun to fall.
    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& fields) override;

    // Back to the start of an attempt: every piece held, where it was placed.
    void ResetPieces();
    int HeldCount() const;

private:
    struct Piece {
        engine::Ref<FallingObject> falling;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    std::vector<Piece> pieces_;
    PlayerState seenState_ = PlayerState::NONE;
};
