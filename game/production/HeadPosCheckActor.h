// A queue place of bare heads on the line: a marker on an empty object of the level that joins
// ProductionLineManager.HeadLocationList when it begins, so the i-th marker to begin is slot i.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"

class HeadPosCheckActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    bool isEmpty = true;

    MECH_FIELDS(HeadPosCheckActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(isEmpty))

protected:
    void MB_Begin() override;
};
