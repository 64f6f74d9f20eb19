/*
 * Holds the falling pieces under its object until the top of the camera's view comes within reach
 * of them, then lets each one fall. Awake notes every piece's local pose and disables it, Update
 * enables the pieces as the view rises, and a retry puts them back through ResetPieces. A piece's
 * enabled flag is the only record of whether it is held.
 */
#include "game/obstacles/FallingObjectRelease.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/obstacles/FallingObject.h"

void FallingObjectRelease::Fields(engine::FieldVisitor& f) {
    f.Optional("reach", reach);
}

void FallingObjectRelease::Awake() {
    // The root wakes before its children: holding the pieces now keeps their first fall from
    // starting with the instance.
    std::vector<FallingObject*> found;
    gameObject->GetComponentsInChildren(found, true);
    for (FallingObject* falling : found) {
        Piece piece;
        piece.falling = falling;
        piece.localPosition = falling->transform->LocalPosition();
        piece.localRotation = falling->transform->LocalRotation();
        falling->SetEnabled(false);
        pieces_.push_back(piece);
    }
}

void FallingObjectRelease::ResetPieces() {
    for (const Piece& piece : pieces_) {
        FallingObject* falling = piece.falling.Get();
        if (!falling) continue;
        // Disabling comes first because it stops the running fall, which keeps its own position
        // and would write it over the restored one.
        falling->SetEnabled(false);
        falling->transform->SetLocalPosition(piece.localPosition);
        falling->transform->SetLocalRotation(piece.localRotation);
    }
}

int FallingObjectRelease::HeldCount() const {
    int held = 0;
    for (const Piece& piece : pieces_) {
        const FallingObject* falling = piece.falling.Get();
        held += falling && !falling->Enabled() ? 1 : 0;
    }
    return held;
}

void FallingObjectRelease::Update() {
    if (const GameManager* gm = GameManager::Instance()) {
        // A retry enters the ready state with the same instances: the stones go back up.
        const PlayerState state = gm->_playerState;
        // Only the change into READY resets, so pieces released while READY lasts are not pulled
        // back each frame.
        if (state == PlayerState::READY && seenState_ != PlayerState::READY &&
            seenState_ != PlayerState::NONE)
            ResetPieces();
        seenState_ = state;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const float viewTop = camera->transform->Position().y + camera->orthographicSize;
    for (const Piece& piece : pieces_) {
        FallingObject* falling = piece.falling.Get();
        // With the view top at 15 and a reach of 2, a piece at height 17 is released and one at
        // 17.5 waits.
        if (falling && !falling->Enabled() && falling->transform->Position().y - reach <= viewTop)
            falling->SetEnabled(true);
    }
}
