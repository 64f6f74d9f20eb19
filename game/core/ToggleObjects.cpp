/*
 * Activate marks the platform on, switches its object on and passes the state to PlayAnim, which
 * turns it into an animator trigger.
 */
#include "game/core/ToggleObjects.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

void ToggleObjects::Activate(bool /*isScaling*/, StartingPointAnimation state) {
    isOn = true;
    // Runs for SCALE_DOWN as well, so the object is already active when either trigger is set;
    // nothing here switches it off afterwards.
    if (engine::GameObject* obj = startingObj.Get()) obj->SetActive(true);
    PlayAnim(state);
}

void ToggleObjects::PlayAnim(StartingPointAnimation state) {
    engine::Animator* animator = anim.Get();
    if (!animator) return;
    switch (state) {
        case StartingPointAnimation::SCALE_UP:
            animator->SetTrigger(HASH_SCALE_UP);
            return;
        case StartingPointAnimation::SCALE_DOWN:
            animator->SetTrigger(HASH_SCALE_DOWN);
            return;
        case StartingPointAnimation::TRANSITION_FROM_UP_TO_DOWN:
            return;
    }
}

void ToggleObjects::Fields(engine::FieldVisitor& fields) {
    fields.Field("startingObj", startingObj);
    fields.Field("anim", anim);
}
