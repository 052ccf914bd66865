// Makes a robot for every "OnRobotCreate": at the level's spawn point, counted as waiting for the
// gym at once, turned and walked out to the pool's go point, then sent to the first gym queue
// spot.
#pragma once

#include "framework/Actor.h"
#include "game/common/RobotManager.h"
#include "host/core/Value.h"

class RobotSpawnActor : public Vantoro::ManagerFramework::Actor<Game::Managers::RobotManager> {
public:
    MECH_FIELDS(RobotSpawnActor, Vantoro::ManagerFramework::Actor<Game::Managers::RobotManager>)

    void OnRobotCreate(const host::Args& args);

protected:
    void MB_Listen(bool status) override;
};
