#pragma once
// UIManager: the option screen's two-state buttons. Each switch is a pair of objects: [0] shown
// while the option is on, [1] while it is off.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
class GameObject;
}  // namespace engine

class UIManager final : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> toggleSoundBtn;
    std::vector<engine::Ref<engine::GameObject>> toggleHapticBtn;

    void ToggleSound(bool b);
    void ToggleHaptic(bool b);

    void Fields(engine::FieldVisitor& fields) override;
};
