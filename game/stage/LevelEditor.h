#pragma once
// LevelEditor: the pattern designers' switchboard. `levelEditMode` is the pattern design mode the
// game controller consults (no screens, moon or platform steps, no bubbles). The other switches
// draw layout guides as world-space lines in the design view only: the visible width of three
// device classes, the frame of one pattern and six pattern frames stacked as in a stage. The
// guides change nothing in play and never show in the player's picture.

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DebugLines.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

class LevelEditor final : public engine::Behaviour {
public:
    // ---- Constants ----
    static constexpr float DEFAULT_MOBILE_OFFSET = 5.4f;
    static constexpr float IPHONE_X_OFFSET = 4.43f;
    static constexpr float IPAD_OFFSET = 8.19f;
    static constexpr float HEIGHT_END = 500.0f;
    static constexpr float PATTERN_UNIT_WIDTH_OFFSET = 30.0f;
    static constexpr float PATTERN_HEIGHT = 50.0f;
    static constexpr float PATTERN_INTERVAL = 20.0f;
    static constexpr float PATTERN_INIT_HEIGHT_OFFSET = 15.0f;
    static constexpr int STACKED_PATTERN_COUNT = 6;

    static constexpr glm::vec4 CYAN{0.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 YELLOW{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr glm::vec4 BLUE{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};

    // ---- Scene data (all off unless a designer sets them) ----
    bool levelEditMode = false;
    bool defaultMobile = false;
    bool iPhoneX = false;
    bool iPad = false;
    bool showPatternUnitMarker = false;
    bool showPatternCombinationMarkers = false;

    // The guides the switches ask for, in drawing order, in world coordinates (this object's
    // own position plays no part).
    void DrawGuides(std::vector<engine::DebugLine>& out) const;
    // The guides of one pattern standing alone with its slot's bottom centre at `slot`: the
    // three phone widths over its height (and FRAME_MARGIN past it) and its frame's bottom and
    // top as wide as the widest phone.
    static constexpr float FRAME_MARGIN = 1.0f;
    static void DrawPatternGuides(std::vector<engine::DebugLine>& out, glm::vec2 slot);

    // Hands the guides to the design view each frame it is on.
    void LateUpdate() override;
    void Fields(engine::FieldVisitor& fields) override;
};
