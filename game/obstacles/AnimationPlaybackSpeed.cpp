/*
 * Start finds the Animator on the same object and sets its speed to one random draw, which this
 * component then leaves alone.
 */
#include "game/obstacles/AnimationPlaybackSpeed.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

void AnimationPlaybackSpeed::Fields(engine::FieldVisitor& f) {
    f.Field("minSpeed", minSpeed);
    f.Field("maxSpeed", maxSpeed);
}

void AnimationPlaybackSpeed::Start() {
    anim = GetComponent<engine::Animator>();
    engine::Animator* animator = anim.Get();
    if (!animator) {
        engine::LogError("AnimationPlaybackSpeed %s: no Animator on the object to speed up",
                         gameObject->Path().c_str());
        return;
    }
    // Drawn in Start, after the scene fields have replaced the 1.0 defaults; equal ends give a
    // fixed speed.
    animator->speed = engine::Random::Range(minSpeed, maxSpeed);
}
