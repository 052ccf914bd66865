/*
 * Hands its object to HumanSpawnManager as one of two flags, and hides the new one once it is
 * registered.
 */
#include "game/battle/FlagReferanceActor.h"

#include "game/battle/HumanSpawnManager.h"

using Game::Managers::HumanSpawnManager;

void FlagReferanceActor::MB_Init() {
    HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get();
    if (!spawns) return;
    if (isNewflag) {
        spawns->newFlag = gameObjectRef();
        gameObject().SetActive(false);
    } else {
        spawns->flag = gameObjectRef();
    }
}
