// The level editor's guides: which lines each switch draws, and that they reach the picture only
// through the design view.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLines.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderModule.h"
#include "game/stage/LevelEditor.h"
#include "tests/engine/core/Probe.h"

namespace {

// Checks the guide lines of a LevelEditor at three points: as DrawGuides writes them into a list,
// as frames pass them to the shared DebugLines list, and as a render module turns them into
// vertices. The design view switch decides whether lines are collected at all, and it is
// process-wide, so the fixture turns it off after each test. A render module empties the list once
// it has drawn, which is why the middle test runs without one.
std::string Describe(const std::vector<engine::DebugLine>& lines) {
    std::ostringstream out;
    for (const engine::DebugLine& l : lines)
        out << "(" << l.from.x << "," << l.from.y << ")-(" << l.to.x << "," << l.to.y << ") ";
    return out.str();
}

class LevelEditorTest : public testing::Test {
protected:
    ~LevelEditorTest() override { engine::DebugLines::SetDesignView(false); }
    // Declared before editor because members are initialised in order, and creating the editor's
    // object needs a running runtime.
    enginetest::RuntimeFixture runtime;
    LevelEditor* editor = engine::GameObject::Create("LevelEditor")->AddComponent<LevelEditor>();
};

TEST_F(LevelEditorTest, EachSwitchDrawsItsGuides) {
    std::vector<engine::DebugLine> lines;
    editor->DrawGuides(lines);
    EXPECT_TRUE(lines.empty()) << Describe(lines);

    editor->iPad = true;
    editor->DrawGuides(lines);
    ASSERT_EQ(lines.size(), 2u) << Describe(lines);
    for (const engine::DebugLine& line : lines)
        EXPECT_EQ(line.color, LevelEditor::BLUE);
    EXPECT_EQ(lines[0].from, glm::vec3(-8.19f, -500.0f, 0.0f));
    EXPECT_EQ(lines[0].to, glm::vec3(-8.19f, 500.0f, 0.0f));
    EXPECT_EQ(lines[1].from, glm::vec3(8.19f, -500.0f, 0.0f));

    // Every switch: phones and tablet (2 each), one frame (2), six stacked frames (4 each).
    lines.clear();
    editor->defaultMobile = editor->iPhoneX = editor->showPatternUnitMarker = true;
    editor->showPatternCombinationMarkers = true;
    editor->transform->SetPosition({3.0f, 70.0f, 0.0f});  // plays no part
    editor->DrawGuides(lines);
    // The groups come in a fixed order that the indices below rely on: two lines each at 0, 2 and
    // 4 for the screen widths, two at 6 for the single frame, then 24 from index 8.
    ASSERT_EQ(lines.size(), 2u + 2u + 2u + 2u + 24u);
    EXPECT_EQ(lines[0].color, LevelEditor::CYAN);
    EXPECT_EQ(lines[0].from.x, -5.4f);
    EXPECT_EQ(lines[2].color, LevelEditor::YELLOW);
    EXPECT_EQ(lines[2].from.x, -4.43f);
    EXPECT_EQ(lines[6].from, glm::vec3(-30.0f, 0.0f, 0.0f));
    EXPECT_EQ(lines[7].to, glm::vec3(30.0f, 50.0f, 0.0f));
    // The frames are 50 high and start 70 apart, which leaves 20 between them: bottom k is 35 + 70
    // * k, so the last is 385.
    const float bottoms[] = {35, 105, 175, 245, 315, 385};
    for (int k = 0; k < 6; ++k) {
        // Each frame takes four lines in the order bottom, top, left, right; frame 2 therefore
        // begins at index 16.
        const engine::DebugLine* frame = &lines[8 + 4 * k];
        EXPECT_EQ(frame[0].from, glm::vec3(-30.0f, bottoms[k], 0.0f)) << k;
        EXPECT_EQ(frame[1].to, glm::vec3(30.0f, bottoms[k] + 50.0f, 0.0f)) << k;
        EXPECT_EQ(frame[2].from.x, -30.0f);
        EXPECT_EQ(frame[3].from.x, 30.0f);
        EXPECT_EQ(frame[0].color, LevelEditor::MAGENTA);
    }
}

TEST_F(LevelEditorTest, GuidesReachTheDesignViewOnlyWhileItIsOn) {
    editor->iPad = true;
    runtime.Frames(1);
    EXPECT_TRUE(engine::DebugLines::Lines().empty());

    engine::DebugLines::SetDesignView(true);
    runtime.Frames(1);  // no render module here: the lines stay for the test to read
    EXPECT_EQ(engine::DebugLines::Lines().size(), 2u);
    // Switching the view off also drops the lines already collected, so none wait for the next
    // time it is on.
    engine::DebugLines::SetDesignView(false);
    EXPECT_TRUE(engine::DebugLines::Lines().empty());
}

TEST_F(LevelEditorTest, TheRenderModuleDrawsTheLinesOfTheFrameOnlyInTheDesignView) {
    engine::NullBackend backend;
    engine::RenderModule render(backend);
    runtime.runtime.AddModule(render);
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
    editor->iPad = editor->defaultMobile = true;

    runtime.Frames(1);
    EXPECT_EQ(render.Stats().vertices, 0);

    engine::DebugLines::SetDesignView(true);
    runtime.Frames(1);
    // Two switches with two lines each make four lines, hence 16 vertices.
    EXPECT_EQ(render.Stats().vertices, 4 * 4);         // four lines, a quad each
    EXPECT_TRUE(engine::DebugLines::Lines().empty());  // drawn, then let go
    // render and backend are locals that end before the fixture's runtime, so the module is taken
    // out first. The checks above are EXPECT, not ASSERT, so that this line is reached even when
    // one fails.
    runtime.runtime.RemoveModule(render);
}

}  // namespace
