#include "game/core/GameComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/core/GameHooks.h"
#include "game/core/GameManager.h"
#include "game/core/GoalLine.h"
#include "game/core/Moon.h"
#include "game/core/RingLight.h"
#include "game/core/SoundManager.h"
#include "game/core/StageProgress.h"
#include "game/core/ToggleObjects.h"
#include "game/player/BackgroundScrollDown.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"
#include "game/player/ObjectPoolManager.h"
#include "game/player/ParticleEnd.h"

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
}
