/*
 * Gates a war spot's upkeep on canAdd and on the game not being over, while the first-add check
 * runs in either case; with no GameManager the game counts as not over.
 */
#include "game/robots/WarQueActor.h"

#include "game/robots/QueueSpot.h"
#include "shell/GameManager.h"

using Game::Managers::QueueManager;
using Vantoro::Managers::GameManager;

void WarQueActor::MB_Tick() {
    const QueueManager* queues = QueueManager::Instance.Get();
    if (!queues) return;
    const GameManager* game = GameManager::Instance.Get();
    const bool gameOver = game && game->IsGameOver();
    if (!gameOver && queues->canAdd) QueueSpot::Upkeep(*Queue(), gameObject(), isEmpty, fisrtAdd);
    QueueSpot::CheckFirstAdd(*Queue(), fisrtAdd);
}
