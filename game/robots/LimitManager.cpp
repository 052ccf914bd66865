/*
 * Restores the station limits on a level reset, so that raised limits do not carry over, and lets
 * GymDemand ask for the gym's waiting limit.
 */
#include "game/robots/LimitManager.h"

#include "game/common/CustomManagerEvents.h"
#include "game/common/GymDemand.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"

namespace Game::Managers {

void LimitManager::MB_Init() {
    // The manager is looked up at each call. Without the test for a positive limit, -1 would
    // become a huge size_t; it yields 0 instead.
    GymDemand::waitingLimit = [] {
        const LimitManager* limits = Instance.Get();
        return limits && limits->gymWaitingLimit > 0 ? static_cast<size_t>(limits->gymWaitingLimit)
                                                     : size_t{0};
    };
}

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
