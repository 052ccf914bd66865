#include "game/robots/RobotManager.h"

namespace Game::Managers {

void RobotManager::MB_Tick() {
    // The war list goes too: robots destroyed with a level must not count against the next
    // level's war limit.
    host::Prune(robotQueueGymList);
    host::Prune(robotQueuePolygonList);
    host::Prune(robotQueueWarList);
    host::Prune(activeRobots);
}

}  // namespace Game::Managers
