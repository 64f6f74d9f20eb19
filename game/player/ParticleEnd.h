#pragma once
// ParticleEnd: sits on every pooled particle effect and hands the effect back to the pool once
// its particle system has stopped (the system must be set to send the stop notification).

#include "engine/core/Component.h"

class ParticleEnd final : public engine::Behaviour {
public:
    void OnParticleSystemStopped() override;
};
