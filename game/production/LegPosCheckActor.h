// A place of complete heads, on their way to the armor station: a marker on an empty object of the level that joins
// ProductionLineManager.LegLocationList when it begins, so the i-th marker to begin is slot i.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"

class LegPosCheckActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    bool isEmpty = true;

    MECH_FIELDS(LegPosCheckActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(isEmpty))

protected:
    void MB_Begin() override;
};
