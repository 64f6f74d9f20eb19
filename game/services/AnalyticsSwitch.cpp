/*
 * Shows one of two buttons according to the consent the analytics client holds; the switch keeps
 * no copy.
 */
#include "game/services/AnalyticsSwitch.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/services/Services.h"

void AnalyticsSwitch::Fields(engine::FieldVisitor& f) {
    f.Field("onButton", onButton);
    f.Field("offButton", offButton);
}

void AnalyticsSwitch::OnEnable() {
    Refresh();
}

void AnalyticsSwitch::ToggleAnalytics(bool on) {
    engine::Services::Analytics().SetConsent(on);
    Refresh();
}

void AnalyticsSwitch::Refresh() {
    // Read back from the client, not taken from the toggle's argument, so both callers show the
    // actual state.
    const bool on = engine::Services::Analytics().Consent();
    if (engine::GameObject* shown = onButton.Get()) shown->SetActive(on);
    if (engine::GameObject* shown = offButton.Get()) shown->SetActive(!on);
}
