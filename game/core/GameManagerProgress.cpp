// GameManager: stage progress and the first second of a stage clear. The in-game bar fills while
// the frog climbs; the main menu shows the stage counter against the end of the current block of
// ten stages, with a ring for the way through it.

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/player/CameraFollow.h"
#include "game/player/Frog.h"

void GameManager::ProgressFields(engine::FieldVisitor& f) {
    f.Field("mainMenuStageText", mainMenuStageText);
    f.Field("mainMenuStageProgress", mainMenuStageProgress);
}

GameManager::StageCounter GameManager::CounterFor(int stage) {
    const int n = stage < 1 ? 1 : stage;
    StageCounter counter;
    // 64 bits: the block's end passes the largest stage.
    std::int64_t end = 10;
    if (n < 10) {
        counter.fill = PROGRESS_MULTIPLIER * static_cast<float>(n - 1);
    } else if (n % 10 == 0) {
        end = std::int64_t{n} + 10;  // a multiple of ten starts the next block
    } else {
        end = (std::int64_t{n} / 10 + 1) * 10;
        counter.fill = static_cast<float>(n % 10) * 0.1f;
    }
    counter.text = std::to_string(n) + "/" + std::to_string(end);
    return counter;
}

void GameManager::UpdateCurrStageProgress() {
    const StageCounter counter = CounterFor(currStage);
    if (engine::Text* text = mainMenuStageText.Get()) text->SetText(counter.text);
    if (engine::Image* ring = mainMenuStageProgress.Get()) ring->SetFillAmount(counter.fill);
}

engine::Routine GameManager::ShowProgressBar() {
    const CameraFollow* follow = Piece(cam, "cam");
    const float initPosY = follow ? follow->InitPos_Y() : 0.0f;
    const engine::Ref<CameraFollow> camera = cam;
    while (true) {
        if (stageProgress > STAGE_PROGRESS_COMPLETE) co_return;
        const engine::Transform* goal = goalLine.Get();
        if (const Frog* f = frog.Get(); f && goal && goal->Position().y != 0.0f)
            stageProgress = f->transform->Position().y / goal->Position().y;
        if (const CameraFollow* c = camera.Get(); c && scrollDestPos_Y != 0.0f)
            scrollProgress = (c->transform->Position().y - initPosY) / scrollDestPos_Y;
        if (!progressBar.empty()) {
            if (engine::Image* bar = progressBar[0].Get()) bar->SetFillAmount(stageProgress);
        }
        co_await WS;
    }
}

void GameManager::StageClearProcess() {
    isStageClear = true;
    isReady = false;
    SetBubble(false);
    StartRoutine(ToggleEndingSlowMotion());
}

engine::Routine GameManager::ToggleEndingSlowMotion() {
    isSlowMotion = false;
    SetTimeScale(ENDING_SLOW_MOTION_FACTOR);
    co_await WS_ENDING;
    SetTimeScale(ORIGIN_SCALE_FACTOR);
    if (Frog* f = Piece(frog, "frog")) f->StageClear();
}

void GameManager::SetEndingSceneReady(bool ready) {
    isEndingSceneReady = ready;
}

void GameManager::SetReady() {
    isReady = true;
}
