#include "game/core/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/player/ObjectPoolManager.h"
#include "game/player/ParticleEnd.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<SoundManager>("SoundManager");
    registry.Register<ObjectPoolManager>("ObjectPoolManager");
    registry.Register<ParticleEnd>("ParticleEnd");
}
