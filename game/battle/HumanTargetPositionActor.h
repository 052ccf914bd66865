// A place on the battlefield for enemies: which kinds it gets (infantry, vehicle, heavy), whether
// it is free, and the enemy standing on it. Its trigger volume carries the tag "TargetPos".
#pragma once

#include "framework/Actor.h"
#include "game/battle/HumanSpawnManager.h"
#include "host/core/GameObject.h"

class HumanTargetPositionActor : public Vantoro::ManagerFramework::Actor<Game::Managers::HumanSpawnManager> {
public:
    bool infantrySoldier = false;
    bool tank = false;
    bool minigunSoldier = false;
    bool isAvailable = false;
    host::Ref<host::GameObject> mySoldier;

    // Frees the position when its occupant dies.
    void Release() {
        mySoldier = nullptr;
        isAvailable = true;
    }

    MECH_FIELDS(HumanTargetPositionActor, Vantoro::ManagerFramework::Actor<Game::Managers::HumanSpawnManager>,
                MECH_FIELD(infantrySoldier), MECH_FIELD(tank), MECH_FIELD(minigunSoldier),
                MECH_FIELD(isAvailable), MECH_FIELD(mySoldier))

protected:
    void MB_Begin() override;
};
