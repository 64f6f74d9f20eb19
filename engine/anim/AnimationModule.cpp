/*
 * Keeps a process-wide list of enabled animators, in order of enabling, and advances those of the
 * current runtime on each Animate call. An animator stores its index in the list, so leaving just
 * nulls that slot; Compact later closes the gaps and renumbers the rest. Register does not compact
 * while a pass runs, so the loop's indices hold.
 */
#include "engine/anim/AnimationModule.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct EnabledAnimators {
    std::vector<Animator*> list;  // null = left during a pass
    std::size_t live = 0;
    bool dirty = false;
    bool inPass = false;
};

EnabledAnimators& Enabled() {
    static EnabledAnimators enabled;
    return enabled;
}

}  // namespace

void AnimationModule::Compact() {
    EnabledAnimators& enabled = Enabled();
    std::size_t kept = 0;
    for (Animator* animator : enabled.list) {
        if (!animator) continue;
        animator->moduleSlot_ = static_cast<std::int32_t>(kept);
        // `kept` never runs ahead of the element being read, so live entries slide down in place
        // and keep their order.
        enabled.list[kept++] = animator;
    }
    enabled.list.resize(kept);
    enabled.dirty = false;
}

void AnimationModule::Register(Animator& animator) {
    if (animator.moduleSlot_ >= 0) return;
    EnabledAnimators& enabled = Enabled();
    // Without a module running, enabling and disabling must not grow the list for ever.
    if (enabled.dirty && !enabled.inPass && enabled.list.size() > 2 * enabled.live + 16) {
        // With 10 live animators this happens once the list holds more than 36 slots.
        Compact();
    }
    animator.moduleSlot_ = static_cast<std::int32_t>(enabled.list.size());
    animator.runtime_ = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    enabled.list.push_back(&animator);
    ++enabled.live;
}

void AnimationModule::Unregister(Animator& animator) {
    if (animator.moduleSlot_ < 0) return;
    EnabledAnimators& enabled = Enabled();
    enabled.list[static_cast<std::size_t>(animator.moduleSlot_)] = nullptr;
    animator.moduleSlot_ = -1;
    --enabled.live;
    enabled.dirty = true;
}

std::size_t AnimationModule::EnabledCount() {
    return Enabled().live;
}

void AnimationModule::Animate(float deltaTime) {
    EnabledAnimators& enabled = Enabled();
    Runtime* runtime = Runtime::HasCurrent() ? &Runtime::Current() : nullptr;
    // The count is taken once, so an animator that is disabled and enabled again during the pass
    // lands beyond it and is not advanced from its new slot until the next frame. Slots are read
    // by index because Register may reallocate the list.
    const std::size_t count = enabled.list.size();
    enabled.inPass = true;
    for (std::size_t i = 0; i < count; ++i) {
        Animator* animator = enabled.list[i];
        if (!animator || animator->runtime_ != runtime) continue;
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime
                              ? Time::unscaledDeltaTime
                              : deltaTime);
    }
    enabled.inPass = false;
    if (enabled.dirty) Compact();
}

}  // namespace engine
