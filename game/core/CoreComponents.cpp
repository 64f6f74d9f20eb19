/*
 * Binds this folder's component types to the names that scene and prefab data use for them. It
 * holds no state of its own: everything goes into the caller's registry, apart from the screen
 * actions, whose registration takes no argument.
 */
#include "engine/assets/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/core/BlurTransition.h"
#include "game/core/CiclularProgress.h"
#include "game/core/Fader.h"
#include "game/core/GameManager.h"
#include "game/core/GoalLine.h"
#include "game/core/Moon.h"
#include "game/core/PlatformEvents.h"
#include "game/core/ProgressRadial.h"
#include "game/core/RingLight.h"
#include "game/core/ScreenActions.h"
#include "game/core/SoundManager.h"
#include "game/core/SplashScene.h"
#include "game/core/ToggleObjects.h"
#include "game/core/UIManager.h"
#include "game/core/VibrationSwitch.h"

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    // The string, not the C++ type, is what data is matched against, so renaming a class must
    // leave its string unchanged.
    registry.Register<GameManager>("GameManager");
    registry.Register<SoundManager>("SoundManager");
    registry.Register<Moon>("Moon");
    registry.Register<GoalLine>("GoalLine");
    registry.Register<ToggleObjects>("ToggleObjects");
    registry.Register<RingLight>("RingLight");
    registry.Register<BlurTransition>("BlurTransition");
    registry.Register<Fader>("Fader");
    registry.Register<UIManager>("UIManager");
    registry.Register<VibrationSwitch>("VibrationSwitch");
    registry.Register<PlatformEvents>("PlatformEvents");
    registry.Register<ProgressRadial>("ProgressRadial");
    // The spelling is part of the key; correcting it here alone would stop existing data from
    // matching.
    registry.Register<CiclularProgress>("CiclularProgress");
    RegisterScreenActions();
    registry.Register<SplashScene>("SplashScene");
}
