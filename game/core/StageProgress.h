#pragma once
// StageProgress: how far the frog has climbed in the current stage and the first second of a
// stage clear. The in-game bar fills while the frog climbs; the main menu shows the stage counter
// against the end of the current block of ten stages, with a ring for the way through it.
//
// The game controller reaches this through its hooks: UpdateCurrStageProgress, ShowProgressBar
// (a routine that runs on the controller, so stopping its routines stops it) and
// StageClearProcess.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class GameManager;

class StageProgress final : public engine::Behaviour {
public:
    // What the main menu shows for a stage.
    struct StageCounter {
        std::string text;  // "n/end"
        float fill = 0.0f;
    };
    // Stage numbers below 1 count as 1.
    static StageCounter CounterFor(int stage);

    // Scene data.
    engine::Ref<engine::Text> mainMenuStageText;
    engine::Ref<engine::Image> mainMenuStageProgress;
    // The camera whose rise drives the scroll progress; the main camera when not set.
    engine::Ref<engine::Transform> cameraTr;

    // The camera's height at the stage start, from the camera's follow logic; without it the
    // camera's height when the bar starts is used.
    std::function<float()> cameraInitPosY;
    // Starts the frog's clear motion once the ending slow motion is over.
    std::function<void()> frogStageClear;

    void UpdateCurrStageProgress();
    engine::Routine ShowProgressBar();
    void StageClearProcess();
    engine::Routine ToggleEndingSlowMotion();

    void Fields(engine::FieldVisitor& fields) override;

private:
    float CameraY() const;
};
