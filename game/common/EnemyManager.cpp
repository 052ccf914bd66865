/*
 * Drops dead references from the enemy list each tick and answers nearest-enemy queries through
 * the shared search.
 */
#include "game/common/EnemyManager.h"

#include "game/common/Nearest.h"

namespace Game::Managers {

void EnemyManager::MB_Tick() {
    if (!EnemyList.empty()) host::Prune(EnemyList);
}

host::Ref<host::GameObject> EnemyManager::NearestEnemy(host::Vec3 point) const {
    return Helpers::Nearest(EnemyList, point);
}

}  // namespace Game::Managers
