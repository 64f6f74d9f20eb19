#pragma once
// PatternSheet: the designers' contact sheet of one pool (--design-sheet POOL). Once the game
// controller has loaded its pattern library, every template of the pool is placed whole, side by
// side in rows, far above the stage, each as authored: unmirrored, its movers, rotors, falling
// pieces and animations held at their starting pose. Each gets its name above it and the
// designers' guides (the three phone widths and its frame, LevelEditor::DrawPatternGuides); the
// view frames the whole sheet and the interface is put away. With --headless --screenshot FILE
// the run ends once the sheet is drawn and writes it.
//
// Created from the game's setup like the pattern trial, it survives the scene loads.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameManager;

class PatternSheet final : public engine::Behaviour {
public:
    // A cell holds one pattern and its widest guide with room to spare; a row adds the name.
    static constexpr float CELL_WIDTH = 18.0f;
    static constexpr float NAME_HEIGHT = 4.0f;
    static constexpr float ROW_GAP = 3.0f;
    static constexpr float MARGIN = 2.0f;
    // The sheet's top left, far above any stage.
    static constexpr glm::vec2 ORIGIN{0.0f, 1200.0f};
    // Frames the laid-out sheet is drawn before it counts as shown.
    static constexpr int SETTLE_FRAMES = 3;
    // Frames to wait for the controller's library before the sheet gives up.
    static constexpr int WAIT_FRAMES = 600;

    // One clear sentence when `pool` names no pool or its archive is missing (*exitCode set),
    // or an empty string.
    static std::string Check(std::string_view pool, int* exitCode);
    // Creates the sheet object; `onShown`, when given, runs once, when the sheet has been drawn
    // (or has given up, with a logged line).
    static PatternSheet* Install(std::string_view pool, std::function<void()> onShown = {});

    // The columns that show `count` cells biggest on a screen of `aspect` (width / height).
    static int Columns(int count, float aspect);
    // Where the slot of cell `index` is (bottom centre of the pattern), with `columns` a row.
    static glm::vec2 SlotOf(int index, int columns);
    // The sheet's world rectangle for `count` cells: bottom-left and top-right.
    static void Bounds(int count, int columns, glm::vec2* min, glm::vec2* max);

    std::string pool;
    std::function<void()> onShown;

    // The laid-out patterns, in pool order (empty until laid out), and their slots.
    const std::vector<engine::Ref<engine::GameObject>>& Patterns() const { return patterns_; }
    const std::vector<glm::vec2>& Slots() const { return slots_; }
    bool Shown() const { return shownFrames_ >= SETTLE_FRAMES; }

    void Update() override;
    void LateUpdate() override;
    // Time runs again at the pace it had (the run, or a test's scene, is over).
    void OnDestroy() override;

private:
    void LayOut(GameManager& gm);
    void PutSceneAway();
    void Label(const std::string& name, glm::vec2 slot, float pixelsPerUnit);
    void Finish();

    std::vector<engine::Ref<engine::GameObject>> patterns_;
    std::vector<glm::vec2> slots_;
    engine::Ref<engine::GameObject> labels_;
    bool laidOut_ = false;
    bool finished_ = false;
    int waited_ = 0;
    int shownFrames_ = 0;
    float timeScale_ = 1.0f;  // before the sheet stopped time
};
