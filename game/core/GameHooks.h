#pragma once
// GameHooks: wires the game controller's calls out to the pieces in the scene. Each reference is
// optional; a call whose piece is missing does nothing, as the controller's own defaults do.
//
// On activation it installs its hooks on the controller of its own object, or on the registered
// controller when its object has none. It also lets the stage progress start the frog's clear
// flight and the moon end it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

class BackgroundScrollDown;
class CameraFollow;
class Frog;
class Moon;
class StageProgress;
class ToggleObjects;

class GameHooks final : public engine::Behaviour {
public:
    // ---- Scene data ----
    engine::Ref<Frog> frog;
    engine::Ref<CameraFollow> cameraFollow;
    engine::Ref<BackgroundScrollDown> background;
    engine::Ref<Moon> moon;
    engine::Ref<ToggleObjects> startingPoint;
    engine::Ref<StageProgress> stageProgress;

    void Awake() override;
    void Fields(engine::FieldVisitor& fields) override;
};
