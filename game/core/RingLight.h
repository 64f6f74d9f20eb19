#pragma once
// RingLight: the moon's ring, pulsing outwards while the game waits for the first launch. It
// stops once play starts, and at once on going back to the lobby.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

class RingLight final : public engine::Behaviour {
public:
    static inline const glm::vec3 VECTOR3_ZERO{0.0f};
    static inline const glm::vec3 VECTOR3_ONE{1.0f};
    static inline const glm::vec4 COLOR_WHITE{1.0f};
    static constexpr float END_SCALE = 2.5f;
    // Added to the eased progress, so a pulse starts at about scale 0.19 (0.075 * 2.5) rather than
    // as a point.
    static constexpr float HEAD_START = 0.075f;
    static constexpr engine::Seconds PULSE_PAUSE{1.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Wave();
    void SetColor(glm::vec4 color);

    engine::Transform* tr = nullptr;
    engine::Ref<engine::SpriteRenderer> rd;
};
