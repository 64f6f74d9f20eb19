#pragma once
// CameraFollow: the main camera climbs after the frog and never comes back down while it
// follows. On screens taller than the reference height it also holds a sideways offset fixed by
// the screen's aspect, toward the frog's side on screens narrower than 9:16. When a stage is
// cleared it leaves the frog, rises 50 units and then asks for the moon's grow animation.
//
// The follow runs each physics step, so slow motion (a shorter fixed step) slows it too.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

class BackgroundScrollDown;

class CameraFollow final : public engine::Behaviour {
public:
    // ---- Constants ----
    static constexpr int STANDARD_SCREEN_HEIGHT = 1920;
    static constexpr int STANDARD_SCREEN_HALF_WIDTH = 540;
    static constexpr float PIXELS_PER_UNIT = 100.0f;
    static constexpr float ENDING_RISE = 50.0f;
    static constexpr float ENDING_SPEED = 0.5f;
    static constexpr float ENDING_END = 0.4f;

    // ---- References (taken when first active) ----
    engine::Ref<engine::Transform> tr;
    engine::Ref<BackgroundScrollDown> scroll;

    // ---- Scene data ----
    engine::Ref<engine::Transform> target;
    float followOffset_Height = 0.0f;
    float damping = 0.0f;

    // ---- State ----
    float followOffset_Width = 0.0f;
    float currScreenHalfWidth = 0.0f;
    glm::vec3 initPos{0.0f};
    glm::vec3 followPos{0.0f};
    bool isFollowing = true;
    bool isHorizontalMove = false;

    // The camera's height at the start of every attempt.
    float InitPos_Y() const { return initPos.y; }

    // Back to the start of an attempt, following again.
    void Initialize();
    // The stage-clear rise; fires the moon's grow animation once the camera is up.
    void PlayEndingScene();

    // The sideways offset for a screen of this many pixels: whether the camera moves sideways
    // at all, and by how much (world units).
    struct HorizontalFollow {
        bool isHorizontalMove = false;
        float currScreenHalfWidth = 0.0f;
        float followOffset_Width = 0.0f;
    };
    static HorizontalFollow MeasureScreen(int screenWidth, int screenHeight);

    void Start() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine EndingSceneProcess();
    void ReportOnce(bool& reported, const char* what);

    engine::RoutineHandle ending_;
    bool reportedTarget_ = false;
    bool reportedDamping_ = false;
};
