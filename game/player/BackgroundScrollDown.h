#pragma once
// BackgroundScrollDown: the background layers (plants and the cloud body) and the small
// background moon behind the play area. While on, each physics step sinks every layer by its
// own offset times the climb's progress and lowers the moon toward its resting height. After a
// stage clear the layers are left behind in the world; at the next stage they rise back in.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"

namespace engine {
class FieldVisitor;
class GameObject;
class Transform;
}  // namespace engine

class BackgroundScrollDown final : public engine::Behaviour {
public:
    // ---- Constants ----
    static constexpr int SCROLL_OBJECTS_COUNT = 3;
    static inline const glm::vec3 VECTOR3_ZERO{0.0f, 0.0f, 0.0f};
    static inline const glm::vec3 VECTOR_DOWN{0.0f, -1.0f, 0.0f};
    static inline const glm::vec3 CLOUD_BODY_INIT_POS_MAIN{0.0f, -5.9f, 15.0f};
    static inline const glm::vec3 CLOUD_BODY_INIT_POS_INGAME{0.0f, -3.9f, 15.0f};
    static inline const glm::vec3 BACKGROUND_ENDING_SCENE_INIT_POS{0.0f, -20.0f, 0.0f};
    static inline const glm::vec3 MOON_INIT_POS{0.0f, 11.0f, 10.0f};
    static inline const glm::vec3 MOON_DEST_POS{0.0f, 9.608f, 10.0f};
    static constexpr float SHOW_UP_SPEED = 1.0f;
    static constexpr float SHOW_UP_END = 1.0f;

    // ---- State ----
    bool isOn = false;
    float progress = 0.0f;
    int prevBgIdx = -1;

    // ---- Scene data ----
    engine::Ref<engine::Transform> initParent;
    // Two consecutive entries per ScrollObject kind: 2k and 2k + 1 belong to kind k.
    std::vector<engine::Ref<engine::GameObject>> scrollObjectsByType;
    std::vector<engine::Ref<engine::Transform>> scrollObjects;
    std::vector<float> scrollOffsets;
    engine::Ref<engine::Transform> cloudBody;
    engine::Ref<engine::Transform> moon;

    // Ready for a stage: layers attached and at rest, or rising in after a clear.
    void Initialize(bool isBackgroundShowUp);
    // Scrolling on or off, showing the decorations of one kind (none for NONE or off).
    void Toggle(bool toggle, ScrollObject type);
    // The layers ride with initParent (and so with the camera).
    void SetParent();
    // The layers stay where they are in the world and stop scrolling.
    void ResetParent();

    // The smootherstep ease of a progress t in 0..1.
    static float SmootherStep(float t);

    void Awake() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine ShowUpProcess();
    // The layers that are both in the scene data and handled (at most SCROLL_OBJECTS_COUNT).
    int LayerCount() const;
    void SetLayersLocal(glm::vec3 position);

    engine::RoutineHandle showUp_;
    bool reportedProgress_ = false;
};
