#pragma once
// Registers the game's components for scene and prefab data. Each game folder registers its own
// (its <Folder>Components.cpp); RegisterGameComponents calls them all. The app calls it once at
// start-up, after the engine modules' own Register...Components.

namespace engine {
class ComponentRegistry;
}

void RegisterCoreComponents(engine::ComponentRegistry& registry);
void RegisterPlayerComponents(engine::ComponentRegistry& registry);
void RegisterObstacleComponents(engine::ComponentRegistry& registry);
void RegisterStageComponents(engine::ComponentRegistry& registry);
void RegisterShopComponents(engine::ComponentRegistry& registry);
void RegisterServiceComponents(engine::ComponentRegistry& registry);
void RegisterShopComponents(engine::ComponentRegistry& registry);

void RegisterGameComponents(engine::ComponentRegistry& registry);
