/*
 * Passes the frog's contact on to the game manager as a change to the GAMEOVER state.
 */
#include "game/obstacles/Death.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "game/core/GameManager.h"

void Death::Fields(engine::FieldVisitor&) {}

void Death::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(FROG_TAG)) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::LogError("Death %s: no game manager to end the run", gameObject->Path().c_str());
        return;
    }
    // Checked at the moment of contact, so a cleared stage is not turned into a loss.
    if (gm->isStageClear) return;
    gm->SetState(PlayerState::GAMEOVER);
}
