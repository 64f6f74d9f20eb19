#pragma once
// VibrationSwitch: the options' vibration switch shows only where a vibration can be felt. On a
// device without one (a desktop without a rumble pad, a headless run) a switch for it would do
// nothing, so it hides itself when first active, and the options below it move up into its row.
//
// Scene data: `below`, the options under the switch; `rowHeight`, the distance they move up.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
class RectTransform;
}  // namespace engine

class VibrationSwitch final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::RectTransform>> below;
    float rowHeight = 0.0f;

    // The switch stays on screen (with it this screen's layout) exactly when this is true.
    static bool DeviceCanVibrate();

    void Start() override;
    void Fields(engine::FieldVisitor& fields) override;
};
