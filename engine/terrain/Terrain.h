#pragma once
// The path-terrain module: pattern pieces built from a path (fill, edge strip, collider).

#include "engine/terrain/PathTerrain.h"
#include "engine/terrain/Triangulation.h"

namespace engine {

class ComponentRegistry;

// Registers "PathTerrain" for scene and prefab data.
void RegisterTerrainComponents(ComponentRegistry& registry);

}  // namespace engine
