// The arm montage point, where a head waits for its arms: a marker on an empty object of the level that joins
// ProductionLineManager.ArmMontajPos when it begins, so the i-th marker to begin is slot i.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"

class ArmMontagePosCheckActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    MECH_FIELDS(ArmMontagePosCheckActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>)

protected:
    void MB_Begin() override;
};
