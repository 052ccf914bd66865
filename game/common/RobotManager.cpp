#include "game/common/RobotManager.h"

#include "game/common/Nearest.h"

namespace Game::Managers {

void RobotManager::MB_Tick() {
    // The war list goes too: robots destroyed with a level must not count against the next
    // level's war limit.
    host::Prune(robotQueueGymList);
    host::Prune(robotQueuePolygonList);
    host::Prune(robotQueueWarList);
    host::Prune(activeRobots);
}

host::Ref<host::GameObject> RobotManager::NearestActiveRobot(host::Vec3 point,
                                                             const host::GameObject* except) const {
    return Helpers::Nearest(activeRobots, point, except);
}

}  // namespace Game::Managers
