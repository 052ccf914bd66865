// The robots' manager: the robot template and the robots waiting before each station, plus every
// living robot (and the player) as the soldiers' target list. Destroyed robots drop out of the
// waiting lists and the living list each frame.
#pragma once

#include <vector>

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Ref.h"
#include "host/scene/Asset.h"

namespace Game::Managers {

class RobotManager : public Vantoro::ManagerFramework::Manager<RobotManager> {
public:
    host::TemplateRef bulletDirt;
    // The robot RobotSpawnActor makes.
    host::TemplateRef robot;
    std::vector<host::Ref<host::GameObject>> robotQueueGymList;
    std::vector<host::Ref<host::GameObject>> robotQueuePolygonList;
    // Robots walking to or waiting in the war queue.
    std::vector<host::Ref<host::GameObject>> robotQueueWarList;
    std::vector<host::Ref<host::GameObject>> activeRobots;

    // The living entry of activeRobots nearest to point (straight-line distance, the first of
    // equally near ones), leaving out except (the asker itself); none when there is none.
    host::Ref<host::GameObject> NearestActiveRobot(host::Vec3 point, const host::GameObject* except) const;

    MECH_FIELDS(RobotManager, Vantoro::ManagerFramework::Manager<RobotManager>, MECH_FIELD(bulletDirt),
                MECH_FIELD(robot), MECH_FIELD(robotQueueGymList), MECH_FIELD(robotQueuePolygonList),
                MECH_FIELD(robotQueueWarList), MECH_FIELD(activeRobots))

protected:
    void MB_Tick() override;
};

}  // namespace Game::Managers
