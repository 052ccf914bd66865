/*
 * Maintains a numbered spot in WarQueue through the shared QueueSpot helpers, with its number read
 * from the object's name at init.
 */
#include "game/robots/WarQueActor.h"

#include "game/robots/QueueSpot.h"
#include "shell/GameManager.h"

using Game::Managers::QueueManager;
using Vantoro::Managers::GameManager;

void WarQueActor::SetNameNumber() {
    nameNumber = QueueSpot::ParseNumber(gameObject().name());
}

void WarQueActor::MB_Init() {
    isEmpty = true;
    SetNameNumber();
}

void WarQueActor::MB_Tick() {
    QueueManager* queues = QueueManager::Instance.Get();
    if (!queues) return;
    const GameManager* game = GameManager::Instance.Get();
    const bool gameOver = game && game->IsGameOver();
    // Game over or a cleared canAdd suspends only Upkeep; CheckFirstAdd still runs. A missing
    // GameManager counts as not over.
    if (!gameOver && queues->canAdd) QueueSpot::Upkeep(queues->WarQueue, gameObject(), isEmpty, fisrtAdd);
    QueueSpot::CheckFirstAdd(queues->WarQueue, fisrtAdd);
}
