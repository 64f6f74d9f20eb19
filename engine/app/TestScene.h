#pragma once
// The scene the app shows while no game is set up: coloured boxes, a couple of sprites, rising
// bubbles and a small interface, built in code and loaded by build index in the background like
// any scene, so the window, the frame loop, drawing, input, the interface, routines,
// destruction and scene reloads can all be seen working.
//
// What it does, and what it reports to the state log:
//   - "Survivor" (green) is kept across loads; a second copy removes its own object. It counts
//     scaled seconds ("counter N"), loads of the scene ("scene N"), clicks of the interface's
//     button ("clicks N") and, in the settings store, runs of the app (TEST_SCENE_RUNS_KEY); at
//     quit it reports "state QUIT".
//   - "Director" reports "state TEST" when first started, destroys "Doomed" (red; "gone Doomed")
//     after DOOMED_SECONDS and reloads the scene after RELOAD_SECONDS.
//   - "Main Camera" shows TEST_SCENE_HALF_HEIGHT world units above and below the origin over
//     the night pond's colour; "Pond" holds a lilypad and a coin sprite (the image archive's,
//     or drawn in code when it has none) and a stream of bubbles.
//   - "Bobbers" bob and spin, "Wheel" turns with its children; "Marker" follows the pointer
//     while it is held ("pointer DOWN", "pointer UP"), unless the press began on the interface.
//   - "Interface" is a canvas with the title and a button at the bottom centre.

#include <string>

#include "engine/core/Runtime.h"

namespace engine {

class App;

inline constexpr const char* TEST_SCENE_PATH = "builtin/TestScene";
inline constexpr const char* TEST_SCENE_RUNS_KEY = "TestSceneRuns";
inline constexpr float DOOMED_SECONDS = 1.0f;
inline constexpr float RELOAD_SECONDS = 1.5f;
// Root objects, each built in a frame of its own: the scene is complete one frame later.
inline constexpr int TEST_SCENE_ROOTS = 10;
inline constexpr float TEST_SCENE_HALF_HEIGHT = 9.6f;  // world units
inline constexpr float TEST_SCENE_BACKGROUND[3] = {16 / 255.0f, 30 / 255.0f, 44 / 255.0f};
// The lilypad sprite: its centre in world units, and the colour of its middle when drawn in
// code.
inline constexpr float TEST_SCENE_LILYPAD_AT[2] = {-2.8f, -6.6f};
inline constexpr float TEST_SCENE_LILYPAD_COLOR[3] = {0.30f, 0.70f, 0.36f};
// The button: its centre in canvas units above the bottom centre of the screen (the canvas is
// 1080 x 1920 units, scaled to the screen), its half size and its colour.
inline constexpr float TEST_SCENE_BUTTON_CENTER_Y = 114.0f;
inline constexpr float TEST_SCENE_BUTTON_HALF_SIZE[2] = {220.0f, 66.0f};
inline constexpr float TEST_SCENE_BUTTON_COLOR[3] = {0.98f, 0.80f, 0.32f};

// Registers the test scene as the app's only scene, and makes the sprites the image archive
// lacks.
void BuildTestScene(App& app);

// Builds the test scene over several frames, one root object a frame (for any build index).
SceneLoaderFactory TestSceneLoader();

}  // namespace engine
