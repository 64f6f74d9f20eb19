#pragma once
// SceneObjectRotate: a decoration that turns around its own vertical (y) axis at a fixed rate,
// like a coin or a starfish spinning in place.
//
// Scene data: none.

#include "engine/core/Component.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

class SceneObjectRotate final : public engine::Behaviour {
public:
    static constexpr float SPEED = 100.0f;  // degrees per second

    void Update() override;
    void Fields(engine::FieldVisitor& fields) override;
};
