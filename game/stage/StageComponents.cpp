/*
 * Puts the stage's LevelEditor into the component registry under its class name.
 */
#include "engine/assets/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/stage/LevelEditor.h"

void RegisterStageComponents(engine::ComponentRegistry& registry) {
    registry.Register<LevelEditor>("LevelEditor");
}
