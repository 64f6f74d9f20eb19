/*
 * Shows one object of a two-object switch and hides the other, with both options going through the
 * same helper.
 */
#include "game/core/UIManager.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

void ShowPair(const std::vector<engine::Ref<engine::GameObject>>& pair, bool on,
              const engine::GameObject& owner, const char* field) {
    // Checked before indexing, so a short list is logged and nothing changes. Entries past the
    // second are ignored, and an unset entry does not stop its partner from switching.
    if (pair.size() < 2) {
        engine::LogError("UIManager %s: %s needs 2 objects, has %zu", owner.Path().c_str(), field,
                         pair.size());
        return;
    }
    if (engine::GameObject* shownOn = pair[0].Get()) shownOn->SetActive(on);
    if (engine::GameObject* shownOff = pair[1].Get()) shownOff->SetActive(!on);
}

}  // namespace

void UIManager::ToggleSound(bool b) {
    ShowPair(toggleSoundBtn, b, *gameObject, "toggleSoundBtn");
}

void UIManager::ToggleHaptic(bool b) {
    ShowPair(toggleHapticBtn, b, *gameObject, "toggleHapticBtn");
}

void UIManager::Fields(engine::FieldVisitor& f) {
    f.Field("toggleSoundBtn", toggleSoundBtn);
    f.Field("toggleHapticBtn", toggleHapticBtn);
}
