/*
 * Binds the level manager's event to an empty handler when listening starts; a call with false
 * returns without doing anything.
 */
#include "game/upgrades/GymQueueUpgrade.h"

#include "game/common/CustomManagerEvents.h"
#include "shell/LevelManager.h"

void GymQueueUpgrade::MB_Listen(bool status) {
    if (!status) return;
    On<&GymQueueUpgrade::LevelUp>(Vantoro::Managers::LevelManager::Instance,
                                  CustomManagerEvents::GetUpgradeToGymQueue);
}

void GymQueueUpgrade::LevelUp(const host::Args&) {}
