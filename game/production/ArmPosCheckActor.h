// A queue place of heads that carry a body and arms: a marker on an empty object of the level that joins
// ProductionLineManager.ArmLocationList when it begins, so the i-th marker to begin is slot i.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"

class ArmPosCheckActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    bool isEmpty = true;

    MECH_FIELDS(ArmPosCheckActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(isEmpty))

protected:
    void MB_Begin() override;
};
