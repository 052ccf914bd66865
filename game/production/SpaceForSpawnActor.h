// A development key: Q creates a robot, as a finished head at the armor station would, by
// publishing "OnRobotCreate" with itself as the argument.
#pragma once

#include "framework/Actor.h"
#include "game/common/ProductionLineManager.h"

class SpaceForSpawnActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    MECH_FIELDS(SpaceForSpawnActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>)

protected:
    void MB_Tick() override;
};
