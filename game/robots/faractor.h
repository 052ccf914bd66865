// Makes its object blink when it is first shown: visible from 0 to 0.5 s, 0.7 to 1.2 s and 1.7 to
// 2.2 s, then hidden for good.
#pragma once

#include "framework/Actor.h"
#include "game/common/RobotManager.h"

class faractor : public Vantoro::ManagerFramework::Actor<Game::Managers::RobotManager> {
public:
    MECH_FIELDS(faractor, Vantoro::ManagerFramework::Actor<Game::Managers::RobotManager>)

protected:
    void MB_Begin() override;
};
