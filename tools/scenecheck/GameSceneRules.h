#pragma once
// The game's own rules for a built scene, beyond what the loader checks: where the game's
// components must sit, what the scene must hold, and the state things start in. A scene the
// loader accepts can still leave a player stuck (a trigger live in the lobby, a hint never
// hidden, a template that copies into an invisible effect); each rule names the object path and
// the field it is about.

#include <string>
#include <vector>

namespace engine {
class Scene;
}  // namespace engine

namespace lily {

// Every broken rule of the built (not yet activated) scene, each "FILE: OBJECT: COMPONENT field
// FIELD: what is wrong"; empty when the scene keeps them all. Rules apply to the components
// found, so a scene without a game controller (the splash) has none to break.
std::vector<std::string> CheckGameSceneRules(const engine::Scene& scene,
                                             const std::string& fileName);

}  // namespace lily
