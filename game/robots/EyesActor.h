// A volume on the robots' road that lights up the eyes of every robot passing through it.
#pragma once

#include "framework/Actor.h"
#include "game/common/RobotManager.h"

class EyesActor : public Vantoro::ManagerFramework::Actor<Game::Managers::RobotManager> {
public:
    MECH_FIELDS(EyesActor, Vantoro::ManagerFramework::Actor<Game::Managers::RobotManager>)

    void OnZoneEnter(host::Collider& other) override;
};
