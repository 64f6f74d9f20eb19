/*
 * Start checks the device once and, where it cannot vibrate, shifts the rows in `below` and
 * deactivates its own object.
 */
#include "game/core/VibrationSwitch.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/RectTransform.h"

bool VibrationSwitch::DeviceCanVibrate() {
    return engine::Haptics::Available();
}

void VibrationSwitch::Fields(engine::FieldVisitor& f) {
    f.Field("below", below);
    f.Optional("rowHeight", rowHeight);
}

void VibrationSwitch::Start() {
    if (DeviceCanVibrate()) return;
    for (const engine::Ref<engine::RectTransform>& ref : below) {
        // Empty refs are skipped. The offset is added to the current position, so a row at y =
        // -300 with a rowHeight of 100 ends at -200.
        if (engine::RectTransform* rect = ref.Get())
            rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(0.0f, rowHeight));
    }
    gameObject->SetActive(false);
}
