/*
 * Adds its object to the shared enemy list at init, provided an EnemyManager exists.
 */
#include "game/battle/EnemyActor.h"

using Game::Managers::EnemyManager;

void EnemyActor::MB_Init() {
    _baseTransform = gameObject().ref();
    if (EnemyManager* enemies = EnemyManager::Instance.Get())
        enemies->EnemyList.push_back(gameObject().ref());
}
