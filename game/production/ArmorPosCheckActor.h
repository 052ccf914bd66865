// One of the armor station's path points: a marker on an empty object of the level that joins
// ProductionLineManager.ArmorPoints when it begins, so the i-th marker to begin is slot i.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"

class ArmorPosCheckActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    MECH_FIELDS(ArmorPosCheckActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>)

protected:
    void MB_Begin() override;
};
