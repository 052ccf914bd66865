// A queue place of loose arms: a marker on an empty object of the level that joins
// ProductionLineManager.ArmPosList when it begins, so the i-th marker to begin is slot i.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"

class ArmPosActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    MECH_FIELDS(ArmPosActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>)

protected:
    void MB_Begin() override;
};
