/*
 * Ties the game's component classes to the strings by which they are looked up. A single function
 * does it, with one Register call per class that pairs the class, as template argument, with its
 * string. It keeps no state: the pairs go into the registry it is handed, while the screen actions
 * are set up by a function of their own, called partway through. Because the classes are template
 * arguments here, their headers are included rather than forward declarations.
 */
#include "game/core/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/BlurTransition.h"
#include "game/core/Fader.h"
#include "game/core/GameHooks.h"
#include "game/core/GameManager.h"
#include "game/core/GoalLine.h"
#include "game/core/Moon.h"
#include "game/core/PlatformEvents.h"
#include "game/core/RingLight.h"
#include "game/core/ScreenActions.h"
#include "game/core/SoundManager.h"
#include "game/core/SplashScene.h"
#include "game/core/StageProgress.h"
#include "game/core/ToggleObjects.h"
#include "game/core/UIManager.h"
#include "game/obstacles/AnimationPlaybackSpeed.h"
#include "game/obstacles/Coin.h"
#include "game/obstacles/Creeper.h"
#include "game/obstacles/Death.h"
#include "game/obstacles/FallingObject.h"
#include "game/obstacles/FallingObjectRelease.h"
#include "game/obstacles/Fish.h"
#include "game/obstacles/JumpingBlock.h"
#include "game/obstacles/MovingObstacle.h"
#include "game/obstacles/ObstacleMoveForwardBack.h"
#include "game/obstacles/ObstacleMoveHorizontal.h"
#include "game/obstacles/ObstacleRotate.h"
#include "game/obstacles/SceneObjectRotate.h"
#include "game/obstacles/Wall.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "game/player/ObjectPoolManager.h"
#include "game/player/ParticleEnd.h"
#include "game/services/ExternalFunctions.h"
#include "game/stage/LevelEditor.h"

// A new component needs its include above and a line here. The string is a key that data refers
// to, not something derived from the class: if Moon were renamed in C++, the key "Moon" would have
// to stay, or the data naming it would have to change too.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<SoundManager>("SoundManager");
    registry.Register<Moon>("Moon");
    registry.Register<GoalLine>("GoalLine");
    registry.Register<ToggleObjects>("ToggleObjects");
    registry.Register<RingLight>("RingLight");
    registry.Register<StageProgress>("StageProgress");
    registry.Register<ObjectPoolManager>("ObjectPoolManager");
    registry.Register<ParticleEnd>("ParticleEnd");
    registry.Register<Frog>("Frog");
    registry.Register<CameraFollow>("CameraFollow");
    registry.Register<BackgroundScrollDown>("BackgroundScrollDown");
    registry.Register<GameHooks>("GameHooks");
    registry.Register<BlurTransition>("BlurTransition");
    registry.Register<Fader>("Fader");
    registry.Register<UIManager>("UIManager");
    registry.Register<PlatformEvents>("PlatformEvents");
    // Takes no registry, so the screen actions do not pass through the parameter the other lines
    // use, and no Register line here stands in for this call.
    RegisterScreenActions();
    registry.Register<MovingObstacle>("MovingObstacle");
    registry.Register<ObstacleMoveForwardBack>("ObstacleMoveForwardBack");
    registry.Register<ObstacleMoveHorizontal>("ObstacleMoveHorizontal");
    registry.Register<ObstacleRotate>("ObstacleRotate");
    registry.Register<SceneObjectRotate>("SceneObjectRotate");
    registry.Register<FallingObject>("FallingObject");
    registry.Register<FallingObjectRelease>("FallingObjectRelease");
    registry.Register<Wall>("Wall");
    registry.Register<AnimationPlaybackSpeed>("AnimationPlaybackSpeed");
    registry.Register<JumpingBlock>("JumpingBlock");
    registry.Register<Creeper>("Creeper");
    registry.Register<Death>("Death");
    registry.Register<Fish>("Fish");
    registry.Register<Coin>("Coin");
    registry.Register<SplashScene>("SplashScene");
    // The key leaves out the namespace, so a class with the same bare name elsewhere would need a
    // different string.
    registry.Register<Velkra::ExternalFunctions>("ExternalFunctions");
    registry.Register<LevelEditor>("LevelEditor");
}
