/*
 * CounterFor is a pure calculation for the menu, while the rest works on state shared through the
 * GameManager instance. ShowProgressBar writes stageProgress and scrollProgress there on each pass
 * and uses stageProgress as its own stop signal. StageClearProcess flips the manager's stage flags
 * and starts ToggleEndingSlowMotion, which finishes by calling frogStageClear. Without a manager,
 * the menu update logs a warning and the bar and clear entry points quietly do nothing.
 */
#include "game/core/StageProgress.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

// Stage 20 gives "20/30" with an empty ring, stage 23 gives "23/30" with 0.3, and stage 7 gives
// "7/10" with six times PROGRESS_MULTIPLIER. Stages 0 and below give "1/10" with an empty ring.
StageProgress::StageCounter StageProgress::CounterFor(int stage) {
    const int n = stage < 1 ? 1 : stage;
    StageCounter counter;
    // 64 bits: the block's end passes the largest stage.
    std::int64_t end = 10;
    if (n < 10) {
        counter.fill = GameManager::PROGRESS_MULTIPLIER * static_cast<float>(n - 1);
    } else if (n % 10 == 0) {
        end = std::int64_t{n} + 10;  // a multiple of ten starts the next block
    } else {
        // Integer division drops the last digit: 23 / 10 is 2, plus one is 3, times ten is 30.
        // Multiples of ten are taken by the branch above.
        end = (std::int64_t{n} / 10 + 1) * 10;
        counter.fill = static_cast<float>(n % 10) * 0.1f;
    }
    counter.text = std::to_string(n) + "/" + std::to_string(end);
    return counter;
}

void StageProgress::UpdateCurrStageProgress() {
    const GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::LogWarning("StageProgress %s: no game manager, the stage counter is not shown",
                           gameObject->Path().c_str());
        return;
    }
    const StageCounter counter = CounterFor(gm->currStage);
    if (engine::Text* text = mainMenuStageText.Get()) text->SetText(counter.text);
    if (engine::Image* ring = mainMenuStageProgress.Get()) ring->SetFillAmount(counter.fill);
}

float StageProgress::CameraY() const {
    if (engine::Transform* tr = cameraTr.Get()) return tr->Position().y;
    if (engine::Camera* camera = engine::Camera::Main()) return camera->transform->Position().y;
    return 0.0f;
}

engine::Routine StageProgress::ShowProgressBar() {
    // The routine outlives single steps, so both objects are held as refs and fetched again after
    // each wait. Touching `this` or an old `gm` after a wait could reach a destroyed object.
    const engine::Ref<StageProgress> self = this;
    GameManager* gm = GameManager::Instance();
    if (!gm) co_return;
    const engine::Ref<GameManager> manager = gm;
    // Read once before the loop: this is the fixed baseline for the camera's rise, and reading it
    // inside would keep the measured rise near zero.
    const float initPosY = cameraInitPosY ? cameraInitPosY() : CameraY();
    while (true) {
        gm = manager.Get();
        StageProgress* progress = self.Get();
        if (!gm || !progress) co_return;
        // Tested before the update, so a value past the limit is still written and drawn once, and
        // the next pass ends the routine. A value exactly at the limit keeps it running.
        if (gm->stageProgress > GameManager::STAGE_PROGRESS_COMPLETE) co_return;
        const engine::Transform* goal = gm->GoalLine();
        const std::optional<glm::vec3> frog = gm->GetHooks().FrogPosition();
        // A goal at height 0 would divide by zero; then, or with no goal or frog, the last
        // progress stays. A frog at 6 under a goal at 24 gives 0.25.
        if (goal && frog && goal->Position().y != 0.0f)
            gm->stageProgress = frog->y / goal->Position().y;
        // The rise is relative to the start: from 2 to 5 with a scrollDestPos_Y of 12 gives 0.25.
        // A zero destination leaves the old value.
        if (gm->scrollDestPos_Y != 0.0f)
            gm->scrollProgress = (progress->CameraY() - initPosY) / gm->scrollDestPos_Y;
        if (!gm->progressBar.empty()) {
            if (engine::Image* bar = gm->progressBar[0].Get())
                bar->SetFillAmount(gm->stageProgress);
        }
        co_await GameManager::WS;
    }
}

void StageProgress::StageClearProcess() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->isStageClear = true;
    gm->isReady = false;
    gm->SetBubble(false);
    // On the controller, so a game over or a new attempt stops it with the rest of the flow.
    gm->StartRoutine(ToggleEndingSlowMotion());
}

engine::Routine StageProgress::ToggleEndingSlowMotion() {
    const engine::Ref<StageProgress> self = this;
    if (GameManager* gm = GameManager::Instance()) gm->isSlowMotion = false;
    GameManager::SetTimeScale(GameManager::ENDING_SLOW_MOTION_FACTOR);
    co_await GameManager::WS_ENDING;
    // Restored before `self` is checked, so time returns to normal even if this component was
    // destroyed during the wait.
    GameManager::SetTimeScale(GameManager::ORIGIN_SCALE_FACTOR);
    StageProgress* progress = self.Get();
    if (!progress) co_return;
    if (progress->frogStageClear) {
        progress->frogStageClear();
    } else {
        engine::LogError("StageProgress %s: nothing starts the frog's clear motion",
                         progress->gameObject->Path().c_str());
    }
}

// The two callbacks, cameraInitPosY and frogStageClear, are not visited here; code has to assign
// them.
void StageProgress::Fields(engine::FieldVisitor& fields) {
    fields.Field("mainMenuStageText", mainMenuStageText);
    fields.Field("mainMenuStageProgress", mainMenuStageProgress);
    fields.Field("cameraTr", cameraTr);
}
