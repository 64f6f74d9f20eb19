#pragma once
// Registers the game's components for scene and prefab data. The app calls it once at start-up,
// after the engine modules' own Register...Components.

namespace engine {
class ComponentRegistry;
}

void RegisterGameComponents(engine::ComponentRegistry& registry);
