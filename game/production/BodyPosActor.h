// A queue place of loose bodies: a marker on an empty object of the level that joins
// ProductionLineManager.BodyPosList when it begins, so the i-th marker to begin is slot i.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"

class BodyPosActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    MECH_FIELDS(BodyPosActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>)

protected:
    void MB_Begin() override;
};
