#include "game/robots/LimitManager.h"

namespace Game::Managers {

void LimitManager::LevelStart() {
    gymWaitingLimit = kStartWaiting;
    gymmingLimit = kStartTraining;
    polygonWaitingLimit = kStartWaiting;
    polygonningLimit = kStartTraining;
    warWaitingLimit = kStartWaiting;
}

}  // namespace Game::Managers
