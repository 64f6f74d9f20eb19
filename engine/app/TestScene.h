#pragma once
// The scene the app shows while no game is set up: a handful of coloured boxes built in code,
// loaded by build index in the background like any scene, so the window, the frame loop, input,
// routines, destruction and scene reloads can all be seen working.
//
// What it does, and what it reports to the state log:
//   - "Survivor" (green) is kept across loads; a second copy removes its own object. It counts
//     scaled seconds ("counter N"), loads of the scene ("scene N") and, in the settings store,
//     runs of the app (TEST_SCENE_RUNS_KEY); at quit it reports "state QUIT".
//   - "Director" reports "state TEST" when first started, destroys "Doomed" (red; "gone Doomed")
//     after DOOMED_SECONDS and reloads the scene after RELOAD_SECONDS.
//   - "Bobbers" bob and spin, "Wheel" turns with its children; "Marker" follows the pointer
//     while it is held ("pointer DOWN", "pointer UP").

#include <string>

#include "engine/core/Runtime.h"

namespace engine {

class App;

inline constexpr const char* TEST_SCENE_PATH = "builtin/TestScene";
inline constexpr const char* TEST_SCENE_RUNS_KEY = "TestSceneRuns";
inline constexpr float DOOMED_SECONDS = 1.0f;
inline constexpr float RELOAD_SECONDS = 1.5f;

// Registers the test scene as the app's only scene.
void BuildTestScene(App& app);

// Builds the test scene over several frames, one root object a frame (for any build index).
SceneLoaderFactory TestSceneLoader();

}  // namespace engine
