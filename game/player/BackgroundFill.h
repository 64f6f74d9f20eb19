#pragma once
// BackgroundFill: the pond's backdrop across the whole view. The sky masks and the cloud hills
// are drawn for a portrait view; on a wider one (a 3:4 tablet, a landscape window) the camera
// sees past their ends, and the play field would stand in a narrow strip with hard edges.
// Beside each of its pieces this lays copies of the piece's sprite, mirrored one after the
// other so every seam matches, as many as the view's width needs, each frame after the frame's
// updates: wherever the piece is moved, stretched or recoloured, its copies follow.
//
// Scene data: `pieces`, the sprites to repeat (each repeated among its own siblings).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
class SpriteRenderer;
}  // namespace engine

class BackgroundFill final : public engine::Behaviour {
public:
    // A piece is never repeated more often than this on either side.
    static constexpr int MOST_COPIES_A_SIDE = 6;

    std::vector<engine::Ref<engine::SpriteRenderer>> pieces;

    // The copies beside piece `i` now shown (both sides together).
    int CopiesShown(std::size_t i) const;

    void LateUpdate() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    // Per piece: its copies, left and right alternately (k = -1, 1, -2, 2, ...).
    std::vector<std::vector<engine::Ref<engine::SpriteRenderer>>> copies_;
};
