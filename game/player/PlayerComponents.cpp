/*
 * Binds six component classes to text names in the registry it is handed, one call for the whole
 * group.
 */
#include "engine/assets/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/player/BackgroundFill.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "game/player/ObjectPoolManager.h"
#include "game/player/ParticleEnd.h"

void RegisterPlayerComponents(engine::ComponentRegistry& registry) {
    // The name is a literal apart from the class, so renaming the class leaves the registered name
    // as it was.
    registry.Register<ObjectPoolManager>("ObjectPoolManager");
    registry.Register<ParticleEnd>("ParticleEnd");
    registry.Register<Frog>("Frog");
    registry.Register<CameraFollow>("CameraFollow");
    registry.Register<BackgroundScrollDown>("BackgroundScrollDown");
    registry.Register<BackgroundFill>("BackgroundFill");
}
