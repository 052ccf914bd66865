/*
 * Keeps a numbered spot up to date in TrainingQueue through the shared QueueSpot helpers, with its
 * number read from the object's name at init.
 */
#include "game/robots/TrainingQueActor.h"

#include "game/robots/QueueSpot.h"

using Game::Managers::QueueManager;

void TrainingQueActor::SetNameNumber() {
    nameNumber = QueueSpot::ParseNumber(gameObject().name());
}

void TrainingQueActor::MB_Init() {
    isEmpty = true;
    SetNameNumber();
}

void TrainingQueActor::MB_Begin() {
    isEmpty = true;
}

void TrainingQueActor::MB_Tick() {
    QueueManager* queues = QueueManager::Instance.Get();
    // While canAdd is off, this tick changes neither the queue nor fisrtAdd.
    if (!queues || !queues->canAdd) return;
    QueueSpot::Upkeep(queues->TrainingQueue, gameObject(), isEmpty, fisrtAdd);
    QueueSpot::CheckFirstAdd(queues->TrainingQueue, fisrtAdd);
}
