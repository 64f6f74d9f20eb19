#pragma once
// Death: a deadly area. The frog entering its trigger ends the run, unless the goal line has
// already been crossed in this stage.
//
// Scene data: none. Needs a trigger collider.

#include <string_view>

#include "engine/core/Component.h"
#include "game/core/Enums.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

class Death final : public engine::Behaviour {
public:
    static constexpr std::string_view FROG_TAG = ::FROG_TAG;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Fields(engine::FieldVisitor& fields) override;
};
