/*
 * Runs a routine from enable to disable that adds scaled frame time to a progress value and writes
 * it to the renderer's material.
 */
#include "game/core/CiclularProgress.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void CiclularProgress::Fields(engine::FieldVisitor& f) {
    f.Optional("timeToComplete", timeToComplete);
}

void CiclularProgress::OnEnable() {
    StartRoutine(Fill(timeToComplete));
}

void CiclularProgress::OnDisable() {
    // Without this, enabling again could leave two fills writing the same property.
    StopAllRoutines();
}

engine::Routine CiclularProgress::Fill(int time) {
    const engine::Ref<engine::Renderer> renderer = gameObject->GetComponent<engine::Renderer>();
    if (!renderer.Get()) {
        engine::LogError("CiclularProgress %s: no renderer to fill", gameObject->Path().c_str());
        co_return;
    }
    // A time of zero or less fills the ring on the first frame whose deltaTime is above zero.
    const float rate = time > 0 ? 1.0f / static_cast<float>(time) : 1e9f;
    float progress = 0.0f;
    while (true) {
        progress += engine::Time::deltaTime * rate;
        // Fetched again after every wait, since the renderer may be gone by then.
        engine::Renderer* ring = renderer.Get();
        if (!ring) co_return;
        // The last value written can pass 1, as progress is not clamped.
        ring->GetMaterial().SetFloat(engine::Material::PROGRESS, progress);
        co_await engine::NextFrame{};
        if (progress >= 1.0f) co_return;
    }
}
