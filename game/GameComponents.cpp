/*
 * Passes one registry through the folders' own registration functions, so start-up needs a single
 * call to fill it.
 */
#include "game/GameComponents.h"

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterObstacleComponents(registry);
    RegisterShopComponents(registry);
    RegisterServiceComponents(registry);
    RegisterStageComponents(registry);
    RegisterShopComponents(registry);
}
