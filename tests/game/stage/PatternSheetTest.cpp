// The designers' contact sheet on the shipped game scene: every pattern of a pool stands whole in
// a cell of its own inside the view, as authored and held still, named, with the lobby put away.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/obstacles/ObstacleMoveHorizontal.h"
#include "game/stage/LevelEditor.h"
#include "game/stage/PatternSheet.h"
#include "tests/game/support/GameSceneFixture.h"

namespace {

// Check reports in two ways, a message and an exit code. An accepted pool gives an empty message
// and leaves the code at 0, while a refused one gives a message and sets 2.
TEST(PatternSheetCheck, AcceptsAShippedPoolAndNamesAnythingElse) {
    for (const char* pool : {"start", "fever"}) {
        int exitCode = 0;
        EXPECT_EQ(PatternSheet::Check(pool, &exitCode), "") << pool;
        EXPECT_EQ(exitCode, 0) << pool;
    }
    // A pool and pattern together is what the pattern trial takes; the sheet wants a pool name
    // alone, and an empty name counts as unknown.
    for (const char* bad : {"bogus", "easy/easy_ledges", ""}) {
        int exitCode = 0;
        const std::string problem = PatternSheet::Check(bad, &exitCode);
        // Searching backwards from position 0 can match only at the front, so a result of 0 means
        // the message starts with this text.
        EXPECT_EQ(problem.rfind("--design-sheet: there is no pool '", 0), 0u) << problem;
        EXPECT_EQ(exitCode, 2) << bad;
    }
}

class PatternSheetTest : public gametest::GameSceneFixture {};

TEST_F(PatternSheetTest, EveryPatternOfAPoolStandsWholeAndStillInItsNamedCell) {
    // The screen the contact sheet is made at for 16 patterns: one row, 26 pixels a unit.
    Load(7592, 1534);
    PatternSheet* sheet = PatternSheet::Install("hard");
    ASSERT_TRUE(RunUntil([&] { return sheet->Shown(); }, 120));
    // The loop below uses one index for the sheet's patterns, its slots and the controller's pool,
    // so the sizes have to agree first.
    ASSERT_EQ(sheet->Patterns().size(), gm->patterns_hard.size());

    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen(engine::Camera::ScreenSize());
    const glm::vec2 eye(camera->transform->Position());
    // The orthographic size is half the view's height in units, and the aspect ratio turns it into
    // half the width. At 26 pixels a unit, 7592 by 1534 is 292 by 59 units, so the halves are 146
    // and 29.5.
    const glm::vec2 half(camera->orthographicSize * screen.x / screen.y, camera->orthographicSize);

    std::vector<engine::Text*> names;
    std::vector<engine::Canvas*> canvases;
    engine::Canvas::RootCanvases(canvases);
    ASSERT_EQ(canvases.size(), 1u) << "the lobby's screens are put away";
    canvases[0]->gameObject->GetComponentsInChildren(names);

    std::vector<glm::vec3> patrols;
    for (std::size_t i = 0; i < sheet->Patterns().size(); ++i) {
        const engine::GameObject* pattern = sheet->Patterns()[i].Get();
        ASSERT_NE(pattern, nullptr);
        const std::string& name = gm->patterns_hard[i]->Name();
        EXPECT_EQ(pattern->name, name);
        const bool named = std::any_of(names.begin(), names.end(),
                                       [&](engine::Text* t) { return t->GetText() == name; });
        EXPECT_TRUE(named) << name;

        engine::Bounds drawn;
        std::vector<engine::Renderer*> renderers;
        pattern->GetComponentsInChildren(renderers);
        for (const engine::Renderer* r : renderers)
            drawn.Encapsulate(r->GetBounds());
        // The slot marks the bottom centre of a cell: x is its middle, y the foot of the pattern.
        const glm::vec2 slot = sheet->Slots()[i];
        const float cell = PatternSheet::CELL_WIDTH * 0.5f;
        // Taking the larger of the two left edges checks cell and view at once, since the tighter
        // limit decides.
        EXPECT_GE(drawn.min.x, std::max(slot.x - cell, eye.x - half.x)) << name;
        EXPECT_LE(drawn.max.x, std::min(slot.x + cell, eye.x + half.x)) << name;
        EXPECT_GE(drawn.min.y, std::max(slot.y - LevelEditor::FRAME_MARGIN, eye.y - half.y))
            << name;
        EXPECT_LE(drawn.max.y, slot.y + LevelEditor::PATTERN_HEIGHT + LevelEditor::FRAME_MARGIN)
            << name;

        std::vector<ObstacleMoveHorizontal*> movers;
        pattern->GetComponentsInChildren(movers);
        for (const ObstacleMoveHorizontal* m : movers)
            patrols.push_back(m->transform->Position());
    }
    // Without a single patrol the comparison at the end would match two empty lists and prove
    // nothing.
    ASSERT_FALSE(patrols.empty());
    Frames(60);
    std::vector<glm::vec3> later;
    for (const auto& pattern : sheet->Patterns()) {
        std::vector<ObstacleMoveHorizontal*> movers;
        pattern.Get()->GetComponentsInChildren(movers);
        for (const ObstacleMoveHorizontal* m : movers)
            later.push_back(m->transform->Position());
    }
    // Both lists are gathered in the same order, and the match is exact, so the smallest step of
    // one patrol shows.
    EXPECT_EQ(later, patrols) << "the patrols stay where they were placed";
}

}  // namespace
