#pragma once
// CiclularProgress: a ring that fills in game time. Whenever its object is shown it drives its
// renderer's own copy of the material's "_Progress" from 0 to 1 over timeToComplete seconds of
// scaled time, so it stands still while the game is paused. The ring itself is the material's
// radial fill.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class CiclularProgress final : public engine::Behaviour {
public:
    int timeToComplete = 3;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& fields) override;

private:
    engine::Routine Fill(int time);
};
