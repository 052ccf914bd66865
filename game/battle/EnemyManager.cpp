/*
 * Prunes EnemyList on each manager tick, unless it is empty.
 */
#include "game/battle/EnemyManager.h"

namespace Game::Managers {

void EnemyManager::MB_Tick() {
    if (!EnemyList.empty()) host::Prune(EnemyList);
}

}  // namespace Game::Managers
