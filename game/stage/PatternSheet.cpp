/*
 * Lays out all patterns of one pool side by side, frozen and labelled, for designers to look at.
 * Install creates an object that outlives scene loads; its Update waits for the GameManager and a
 * filled pool, then calls LayOut once. LayOut clears the scene away, fits the camera to the sheet,
 * and places and names each template. After a few more frames Finish calls onShown, which also
 * happens when there is nothing to show. SlotOf and Bounds share one grid, so a change to its
 * measures must reach both.
 */
#include "game/stage/PatternSheet.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/terrain/PathTerrain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/obstacles/FallingObject.h"
#include "game/obstacles/FallingObjectRelease.h"
#include "game/obstacles/MovingObstacle.h"
#include "game/obstacles/ObstacleMoveForwardBack.h"
#include "game/obstacles/ObstacleMoveHorizontal.h"
#include "game/obstacles/ObstacleRotate.h"
#include "game/obstacles/SceneObjectRotate.h"
#include "game/player/CameraFollow.h"
#include "game/stage/LevelEditor.h"
#include "game/stage/PatternPools.h"

namespace {

// One row holds the name band, the pattern below it and the gap to the next row.
constexpr float ROW_HEIGHT =
    LevelEditor::PATTERN_HEIGHT + PatternSheet::NAME_HEIGHT + PatternSheet::ROW_GAP;
// The name's letters are this share of its band's height, one line as long as it needs.
constexpr float NAME_SIZE = 0.3f;
constexpr glm::vec4 NAME_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
// The camera's children that draw the sky and its decorations over the whole view.
constexpr const char* CAMERA_BACKGROUND = "Background";

// Disables each T under `root`. Inactive objects are included, so a component there is also off if
// its object is switched on later.
template <class T>
void HoldStill(engine::GameObject& root) {
    std::vector<T*> found;
    root.GetComponentsInChildren(found, true);
    for (T* component : found)
        component->SetEnabled(false);
}

}  // namespace

std::string PatternSheet::Check(std::string_view pool, int* exitCode) {
    return CheckPatternPool("--design-sheet", pool, exitCode);
}

// Can be called before the game scene exists, since Update does the waiting. The design view is
// switched on here because LateUpdate draws the frames only while it is on.
PatternSheet* PatternSheet::Install(std::string_view pool, std::function<void()> onShown) {
    engine::GameObject* object = engine::GameObject::Create("PatternSheet");
    engine::DontDestroyOnLoad(*object);
    auto* sheet = object->AddComponent<PatternSheet>();
    sheet->pool = std::string(pool);
    sheet->onShown = std::move(onShown);
    engine::DebugLines::SetDesignView(true);
    return sheet;
}

// Tries each column count and keeps the one that shows the sheet largest on a screen of this
// aspect.
int PatternSheet::Columns(int count, float aspect) {
    int best = 1;
    float bestScale = 0.0f;
    for (int columns = 1; columns <= std::max(count, 1); ++columns) {
        glm::vec2 min, max;
        Bounds(count, columns, &min, &max);
        const glm::vec2 size = max - min;
        // Units a screen of height 1 shows of the sheet, whichever way it is tighter.
        const float scale = std::min(aspect / size.x, 1.0f / size.y);
        // The small factor keeps rounding noise from deciding a tie, so the smaller column count
        // wins.
        if (scale > bestScale * 1.0001f) {
            best = columns;
            bestScale = scale;
        }
    }
    return best;
}

glm::vec2 PatternSheet::SlotOf(int index, int columns) {
    // Fills rows from left to right, then downwards: index 7 in 3 columns is column 1, row 2.
    // `columns` must be at least 1.
    const int column = index % columns, row = index / columns;
    // The result is the pattern's bottom centre, hence the half cell in x and the full pattern
    // height plus name band taken off in y.
    return {ORIGIN.x + MARGIN + (static_cast<float>(column) + 0.5f) * CELL_WIDTH,
            ORIGIN.y - MARGIN - NAME_HEIGHT - LevelEditor::PATTERN_HEIGHT -
                static_cast<float>(row) * ROW_HEIGHT};
}

void PatternSheet::Bounds(int count, int columns, glm::vec2* min, glm::vec2* max) {
    // Rounds up: 7 patterns in 3 columns need (7 + 2) / 3 = 3 rows. An empty sheet is measured as
    // one pattern, so its size is never zero.
    const int rows = (std::max(count, 1) + columns - 1) / columns;
    // Columns that stay empty add no width: 2 patterns in 3 columns are measured as 2 wide. ORIGIN
    // is the sheet's top left corner, and ROW_GAP is added back because no gap follows the last
    // row.
    const int used = std::min(std::max(count, 1), columns);
    *min = {ORIGIN.x, ORIGIN.y - 2.0f * MARGIN - static_cast<float>(rows) * ROW_HEIGHT + ROW_GAP};
    *max = {ORIGIN.x + 2.0f * MARGIN + static_cast<float>(used) * CELL_WIDTH, ORIGIN.y};
}

void PatternSheet::Update() {
    if (finished_) return;
    GameManager* gm = GameManager::Instance();
    if (!laidOut_) {
        if (!gm) return;  // the game scene is still loading
        const PatternPoolWord* known = FindPatternPool(pool);
        if (!known) {
            engine::LogError("PatternSheet: there is no pool '%s'", pool.c_str());
            Finish();
            return;
        }
        if (gm->PatternPool(known->type).empty()) {
            // The manager can exist before its pools are filled, so an empty pool is given
            // WAIT_FRAMES updates before it counts as a failure.
            if (++waited_ < WAIT_FRAMES) return;
            engine::LogError("PatternSheet: the %s pool holds no pattern; nothing to lay out",
                             pool.c_str());
            Finish();
            return;
        }
        LayOut(*gm);
        return;
    }
    // Counts frames, not seconds, because LayOut has stopped game time. Counting starts with the
    // update after the layout.
    if (++shownFrames_ >= SETTLE_FRAMES) Finish();
}

void PatternSheet::LateUpdate() {
    // The lines are handed over afresh each frame, from the slots LayOut recorded.
    if (!laidOut_ || !engine::DebugLines::DesignView()) return;
    std::vector<engine::DebugLine> lines;
    for (glm::vec2 slot : slots_)
        LevelEditor::DrawPatternGuides(lines, slot);
    for (const engine::DebugLine& line : lines)
        engine::DebugLines::Add(line);
}

void PatternSheet::LayOut(GameManager& gm) {
    PutSceneAway();
    // The lookup is used without a null test; Update has already made sure the word is known.
    const GameManager::PatternList& templates = gm.PatternPool(FindPatternPool(pool)->type);
    const int count = static_cast<int>(templates.size());
    const glm::vec2 screen(engine::Camera::ScreenSize());
    const int columns = Columns(count, screen.x / std::max(screen.y, 1.0f));
    glm::vec2 min, max;
    Bounds(count, columns, &min, &max);

    engine::Camera* camera = engine::Camera::Main();
    float pixelsPerUnit = 1.0f;
    if (camera) {
        // orthographicSize is half the visible height, so the larger of the sheet's height and its
        // width converted by the screen's shape is taken. A 300 by 100 sheet on 1600 by 800 pixels
        // needs max(100, 150) / 2 = 75, giving 800 / 150, about 5.3 pixels a unit.
        const glm::vec2 size = max - min;
        camera->orthographicSize =
            0.5f * std::max(size.y, size.x * screen.y / std::max(screen.x, 1.0f));
        // Only x and y move to the sheet's centre; the camera keeps its depth.
        const glm::vec3 at = camera->transform->Position();
        camera->transform->SetPosition({(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, at.z});
        pixelsPerUnit = screen.y / (2.0f * camera->orthographicSize);
    } else {
        engine::LogWarning("PatternSheet: no main camera; the sheet is laid out unseen");
    }

    // The names go on a canvas of their own at one canvas unit a screen pixel.
    labels_ = engine::GameObject::Create("PatternSheetNames");
    auto* canvas = labels_.Get()->AddComponent<engine::Canvas>();
    canvas->SetReferenceResolution(screen);
    canvas->SetMatchWidthOrHeight(0.0f);

    for (int i = 0; i < count; ++i) {
        const glm::vec2 slot = SlotOf(i, columns);
        engine::GameObject* instance = templates[static_cast<std::size_t>(i)]->Instantiate();
        instance->transform->SetPosition({slot.x, slot.y, 0.0f});
        // As authored: nothing moves, falls, turns or plays from its first pose.
        HoldStill<ObstacleMoveHorizontal>(*instance);
        HoldStill<ObstacleMoveForwardBack>(*instance);
        HoldStill<ObstacleRotate>(*instance);
        HoldStill<MovingObstacle>(*instance);
        HoldStill<FallingObject>(*instance);
        HoldStill<FallingObjectRelease>(*instance);
        HoldStill<SceneObjectRotate>(*instance);
        HoldStill<engine::Animator>(*instance);
        std::vector<engine::PathTerrain*> terrains;
        // Terrains on inactive objects are left out, as in a stage. The instance is already in
        // place when they are built.
        instance->GetComponentsInChildren(terrains, false);
        GameManager::BuildBlocks(terrains);
        patterns_.emplace_back(instance);
        slots_.push_back(slot);
        // Label uses the main camera without a test, and needs it already sized and moved, because
        // it converts world positions to pixels.
        if (camera) Label(templates[static_cast<std::size_t>(i)]->Name(), slot, pixelsPerUnit);
    }
    // Set last: LateUpdate and OnDestroy take it to mean that the slots are filled and the time
    // scale has been saved.
    laidOut_ = true;
    engine::LogInfo("PatternSheet: %d %s patterns in %d columns", count, pool.c_str(), columns);
}

void PatternSheet::PutSceneAway() {
    // The lobby's screens, the sky that rides with the camera and the view's follow of the frog
    // would cover or move the sheet; time stands still so that nothing placed moves either.
    std::vector<engine::Canvas*> canvases;
    // Must run before LayOut creates the names' canvas, which would otherwise be switched off with
    // the others.
    engine::Canvas::RootCanvases(canvases);
    for (engine::Canvas* canvas : canvases)
        canvas->gameObject->SetActive(false);
    if (CameraFollow* follow = engine::FindObjectOfType<CameraFollow>())
        follow->isFollowing = false;
    if (engine::Camera* camera = engine::Camera::Main()) {
        if (engine::GameObject* sky = camera->gameObject->FindChild(CAMERA_BACKGROUND))
            sky->SetActive(false);
    }
    // Saved before it is zeroed, so that OnDestroy can put it back.
    timeScale_ = engine::Time::timeScale;
    engine::Time::timeScale = 0.0f;
}

void PatternSheet::OnDestroy() {
    // Without a layout the time scale was never saved, so there is nothing to restore.
    if (laidOut_) engine::Time::timeScale = timeScale_;
}

void PatternSheet::Label(const std::string& name, glm::vec2 slot, float pixelsPerUnit) {
    const engine::Camera* camera = engine::Camera::Main();
    // The name's lower edge sits 50 + 1 = 51 units above the slot, just clear of the width lines.
    const glm::vec3 at = camera->WorldToScreenPoint(
        {slot.x, slot.y + LevelEditor::PATTERN_HEIGHT + LevelEditor::FRAME_MARGIN, 0.0f});
    engine::GameObject* object = engine::GameObject::Create(name, labels_.Get()->transform);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // Anchored to the canvas's bottom left corner, so screen pixels can be used directly as the
    // position; the pivot centres the name over its pattern.
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetSizeDelta(
        {CELL_WIDTH * pixelsPerUnit, (NAME_HEIGHT - LevelEditor::FRAME_MARGIN) * pixelsPerUnit});
    rect->SetAnchoredPosition({at.x, at.y});
    auto* text = object->AddComponent<engine::Text>();
    text->SetText(name);
    // Many patterns on a small screen could round the size down to 0, so it is held at 1 or more.
    text->SetFontSize(std::max(1, static_cast<int>(NAME_HEIGHT * NAME_SIZE * pixelsPerUnit)));
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    text->SetColor(NAME_COLOR);
    text->SetRaycastTarget(false);
}

void PatternSheet::Finish() {
    if (finished_) return;
    // Set before the callback, so a call back into Finish from onShown returns at once.
    finished_ = true;
    if (onShown) onShown();
}
