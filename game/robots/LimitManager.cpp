#include "game/robots/LimitManager.h"

#include "game/common/CustomManagerEvents.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"

namespace Game::Managers {

void LimitManager::MB_Listen(bool status) {
    if (status) On<&LimitManager::OnLevelReset>(GameManagerPlus::Instance, CustomManagerEvents::LevelReset);
}

void LimitManager::LevelStart() {
    gymWaitingLimit = kStartWaiting;
    gymmingLimit = kStartTraining;
    polygonWaitingLimit = kStartWaiting;
    polygonningLimit = kStartTraining;
    warWaitingLimit = kStartWaiting;
}

}  // namespace Game::Managers
