#pragma once
// AnalyticsSwitch: the Options screen's "Analytics" switch, the player's say over the analytics
// client (off until the player agrees). Its two halves are buttons: the one shown tells the
// state, and pressing it turns analytics the other way. Off stops collection at once and
// deletes every event kept.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
class GameObject;
}  // namespace engine

class AnalyticsSwitch final : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> onButton;   // scene data: shown while analytics is on
    engine::Ref<engine::GameObject> offButton;  // scene data: shown while it is off

    void OnEnable() override;
    void Fields(engine::FieldVisitor& fields) override;

    // The player's choice.
    void ToggleAnalytics(bool on);
    // Shows the half that matches the client's state.
    void Refresh();
};
