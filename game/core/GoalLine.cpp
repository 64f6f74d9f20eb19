/*
 * Turns a frog-tagged collider entering the trigger into a stage clear: the effect is moved under
 * the crossing, the goal animation fires and the game manager goes to STAGECLEAR.
 */
#include "game/core/GoalLine.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "game/core/GameManager.h"

void GoalLine::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.CompareTag(FROG_TAG)) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::LogError("GoalLine %s: no game manager to clear the stage",
                         gameObject->Path().c_str());
        return;
    }
    // A second crossing in the same clear would count the stage twice.
    if (gm->isStageClear || gm->_playerState == PlayerState::STAGECLEAR) return;
    if (engine::Transform* effect = lineEffect.Get()) {
        // Only x follows the frog; y and z keep the values the scene gave them, so the burst stays
        // on the line.
        glm::vec3 at = effect->Position();
        at.x = other.transform->Position().x;
        effect->SetPosition(at);
    }
    if (engine::Animator* anim = lineAnim.Get()) anim->SetTrigger(HASH_GOAL);
    gm->SetState(PlayerState::STAGECLEAR);
}

void GoalLine::Fields(engine::FieldVisitor& fields) {
    fields.Field("lineEffect", lineEffect);
    fields.Field("lineAnim", lineAnim);
}
