/*
 * Extends the backdrop pieces sideways with mirrored copies, worked out afresh in LateUpdate from
 * the camera's view and each piece's current bounds. Copies are created when first needed, then
 * hidden or shown as the view changes, and each frame the shown ones take on the piece's transform
 * and look. The index into pieces is also the index into copies_, and a copy's place in its list
 * fixes its side and distance.
 */
#include "game/player/BackgroundFill.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

void BackgroundFill::Fields(engine::FieldVisitor& f) {
    f.Field("pieces", pieces);
}

int BackgroundFill::CopiesShown(std::size_t i) const {
    // copies_ is sized by LateUpdate, so before its first pass there is nothing to count.
    if (i >= copies_.size()) return 0;
    int shown = 0;
    for (const auto& copy : copies_[i])
        if (const engine::SpriteRenderer* r = copy.Get(); r && r->gameObject->ActiveSelf()) ++shown;
    return shown;
}

void BackgroundFill::LateUpdate() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Bounds view = camera->ViewBounds();
    copies_.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::SpriteRenderer* piece = pieces[i].Get();
        if (!piece || !piece->gameObject->ActiveInHierarchy()) continue;
        const engine::Bounds art = piece->GetBounds();
        const float width = art.max.x - art.min.x;
        // Guards the division below; written as a negation so that a NaN width is skipped too.
        if (!(width > 1e-3f)) continue;
        // How many widths the view reaches past the piece on its wider side.
        const float beyond = std::max(view.max.x - art.max.x, art.min.x - view.min.x);
        // A view from -10 to 10 over art from -4 to 4 reaches 6 past it; 6 / 8 rounds up to 1 copy
        // a side. A piece wider than the view gives a negative value, clamped to 0.
        const int aSide =
            std::clamp(static_cast<int>(std::ceil(beyond / width)), 0, MOST_COPIES_A_SIDE);
        auto& copies = copies_[i];
        engine::Transform& from = *piece->transform;
        // One width in the parent's space: the piece's own width over the parent's scale.
        const engine::Transform* parent = from.Parent();
        // The absolute value keeps the step positive under a mirrored parent. A width of 8 under a
        // parent scale of 2 gives a local step of 4.
        const float parentScale = parent ? std::abs(parent->LossyScale().x) : 1.0f;
        const float step = parentScale > 1e-6f ? width / parentScale : width;
        // Sizes 0, 1, 2, 3 create left 1, right 1, left 2, right 2. The list only grows here.
        while (static_cast<int>(copies.size()) < 2 * aSide) {
            const int k = static_cast<int>(copies.size()) / 2 + 1;
            const bool left = copies.size() % 2 == 0;
            engine::GameObject* copy = engine::GameObject::Create(
                piece->gameObject->name + (left ? "_FillL" : "_FillR") + std::to_string(k),
                from.Parent());
            copy->layer = piece->gameObject->layer;
            copies.emplace_back(copy->AddComponent<engine::SpriteRenderer>());
        }
        for (std::size_t c = 0; c < copies.size(); ++c) {
            engine::SpriteRenderer* copy = copies[c].Get();
            // A lost copy keeps its slot, so the side and distance of those after it do not shift.
            if (!copy) continue;
            const int k = static_cast<int>(c) / 2 + 1;
            // Copies beyond the present need are hidden, ready for when the view widens again.
            const bool shown = k <= aSide;
            if (copy->gameObject->ActiveSelf() != shown) copy->gameObject->SetActive(shown);
            if (!shown) continue;
            const float side = c % 2 == 0 ? -1.0f : 1.0f;
            engine::Transform& to = *copy->transform;
            // Slot 3 with a step of 4 gives k = 2 on the right: 8 from the piece.
            to.SetLocalPosition(from.LocalPosition() + glm::vec3(side * step * k, 0.0f, 0.0f));
            to.SetLocalRotation(from.LocalRotation());
            to.SetLocalScale(from.LocalScale());
            if (copy->GetSprite() != piece->GetSprite()) copy->SetSprite(piece->GetSprite());
            if (copy->SharedMaterial() != piece->SharedMaterial())
                copy->SetSharedMaterial(piece->SharedMaterial());
            copy->color = piece->color;
            copy->sortingOrder = piece->sortingOrder;
            // Every other copy mirrored: each meets its neighbour edge to matching edge.
            copy->flipX = (k % 2 == 1) != piece->flipX;
            copy->flipY = piece->flipY;
        }
    }
}
