/*
 * Turns the designer's switches into coloured guide lines and hands them to the debug line drawer.
 * LateUpdate collects the lines through DrawGuides each frame while the design view is on, so a
 * flipped switch shows on the next frame. DrawPatternGuides is separate: it depends on no switch
 * or instance, and the pattern sheet calls it for each slot it has filled.
 */
#include "game/stage/LevelEditor.h"

#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"

namespace {

// Guides lie in the plane z = 0.
void Line(std::vector<engine::DebugLine>& out, float x0, float y0, float x1, float y1,
          glm::vec4 color) {
    out.push_back({glm::vec3(x0, y0, 0.0f), glm::vec3(x1, y1, 0.0f), color});
}

// Two vertical lines the height of any stage, at the edges of a device's view.
void DeviceGuide(std::vector<engine::DebugLine>& out, float halfWidth, glm::vec4 color) {
    // The lines run from -500 to 500, centred on the world origin.
    const float end = LevelEditor::HEIGHT_END;
    Line(out, -halfWidth, -end, -halfWidth, end, color);
    Line(out, halfWidth, -end, halfWidth, end, color);
}

}  // namespace

void LevelEditor::DrawGuides(std::vector<engine::DebugLine>& out) const {
    if (defaultMobile) DeviceGuide(out, DEFAULT_MOBILE_OFFSET, CYAN);
    if (iPhoneX) DeviceGuide(out, IPHONE_X_OFFSET, YELLOW);
    if (iPad) DeviceGuide(out, IPAD_OFFSET, BLUE);

    const float w = PATTERN_UNIT_WIDTH_OFFSET;
    if (showPatternUnitMarker) {
        Line(out, -w, 0.0f, w, 0.0f, GREEN);
        Line(out, -w, PATTERN_HEIGHT, w, PATTERN_HEIGHT, GREEN);
    }
    if (showPatternCombinationMarkers) {
        // Patterns 50 high, 70 apart: the spacing the stage's slots follow.
        for (int k = 1; k <= STACKED_PATTERN_COUNT; ++k) {
            // For k = 1 the bottom is 15 + 20 + 0 = 35 and the top 85; for k = 2 it is 15 + 40 +
            // 50 = 105 and 155; the sixth frame spans 385 to 435.
            const float bottom = PATTERN_INIT_HEIGHT_OFFSET +
                                 static_cast<float>(k) * PATTERN_INTERVAL +
                                 static_cast<float>(k - 1) * PATTERN_HEIGHT;
            const float top = bottom + PATTERN_HEIGHT;
            Line(out, -w, bottom, w, bottom, MAGENTA);
            Line(out, -w, top, w, top, MAGENTA);
            Line(out, -w, bottom, -w, top, MAGENTA);
            Line(out, w, bottom, w, top, MAGENTA);
        }
    }
}

void LevelEditor::DrawPatternGuides(std::vector<engine::DebugLine>& out, glm::vec2 slot) {
    // A slot at y = 0 gets width lines from -1 to 51, so they stick out past the green frame lines
    // at 0 and 50.
    const float y0 = slot.y - FRAME_MARGIN, y1 = slot.y + PATTERN_HEIGHT + FRAME_MARGIN;
    for (const auto& [halfWidth, color] :
         {std::pair{DEFAULT_MOBILE_OFFSET, CYAN}, std::pair{IPHONE_X_OFFSET, YELLOW},
          std::pair{IPAD_OFFSET, BLUE}}) {
        Line(out, slot.x - halfWidth, y0, slot.x - halfWidth, y1, color);
        Line(out, slot.x + halfWidth, y0, slot.x + halfWidth, y1, color);
    }
    for (float y : {slot.y, slot.y + PATTERN_HEIGHT})
        Line(out, slot.x - IPAD_OFFSET, y, slot.x + IPAD_OFFSET, y, GREEN);
}

void LevelEditor::LateUpdate() {
    if (!engine::DebugLines::DesignView()) return;
    std::vector<engine::DebugLine> lines;
    DrawGuides(lines);
    for (const engine::DebugLine& line : lines)
        engine::DebugLines::Add(line);
}

void LevelEditor::Fields(engine::FieldVisitor& fields) {
    fields.Optional("levelEditMode", levelEditMode);
    fields.Optional("defaultMobile", defaultMobile);
    fields.Optional("iPhoneX", iPhoneX);
    fields.Optional("iPad", iPad);
    fields.Optional("showPatternUnitMarker", showPatternUnitMarker);
    fields.Optional("showPatternCombinationMarkers", showPatternCombinationMarkers);
}
