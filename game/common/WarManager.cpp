/*
 * Prunes WarList each tick; the other two lists are left untouched.
 */
#include "game/common/WarManager.h"

namespace Game::Managers {

void WarManager::MB_Tick() {
    if (!WarList.empty()) host::Prune(WarList);
}

}  // namespace Game::Managers
