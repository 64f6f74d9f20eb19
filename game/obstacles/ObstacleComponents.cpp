/*
 * Ties the obstacle component types to the names they are registered under, in one function that
 * is handed the registry to fill.
 */
#include "engine/assets/ComponentRegistry.h"
#include "game/GameComponents.h"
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

// A name is a literal, separate from its type: renaming a class leaves the registered name as it
// was, while editing the literal changes the name itself. A new obstacle component needs its
// header included above and its own line here.
void RegisterObstacleComponents(engine::ComponentRegistry& registry) {
    registry.Register<MovingObstacle>("MovingObstacle");
    registry.Register<ObstacleMoveForwardBack>("ObstacleMoveForwardBack");
    registry.Register<ObstacleMoveHorizontal>("ObstacleMoveHorizontal");
    registry.Register<ObstacleRotate>("ObstacleRotate");
    registry.Register<SceneObjectRotate>("SceneObjectRotate");
    registry.Register<FallingObject>("FallingObject");
    // Registered apart from FallingObject because the two sit on different objects: this one on
    // the pattern's root, the other on the pieces below.
    registry.Register<FallingObjectRelease>("FallingObjectRelease");
    registry.Register<Wall>("Wall");
    registry.Register<AnimationPlaybackSpeed>("AnimationPlaybackSpeed");
    registry.Register<JumpingBlock>("JumpingBlock");
    registry.Register<Creeper>("Creeper");
    registry.Register<Death>("Death");
    registry.Register<Fish>("Fish");
    registry.Register<Coin>("Coin");
}
