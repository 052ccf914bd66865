#include "game/robots/GymManager.h"

namespace Game::Managers {

void GymManager::MB_Tick() {
    if (GymPosList.size() > 5) host::Prune(GymPosList);
    // Robots destroyed with a level must not count against the next level's gym limit.
    host::Prune(GymList);
}

}  // namespace Game::Managers
