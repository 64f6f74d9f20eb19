/*
 * Ties the type name used in saved data to the PathTerrain class.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/terrain/Terrain.h"

namespace engine {

void RegisterTerrainComponents(ComponentRegistry& registry) {
    registry.Register<PathTerrain>("PathTerrain");
}

}  // namespace engine
