/*
 * Takes the spot's number from its object name, at init and again when GymHolder renames it, and
 * hands its state to the shared GymQueue upkeep while canAdd is set.
 */
#include "game/robots/GymQueActor.h"

#include "game/robots/QueueSpot.h"

using Game::Managers::QueueManager;

void GymQueActor::SetNameNumber() {
    nameNumber = QueueSpot::ParseNumber(gameObject().name());
}

void GymQueActor::MB_Init() {
    isEmpty = true;
    SetNameNumber();
}

void GymQueActor::MB_Begin() {
    isEmpty = true;
}

void GymQueActor::MB_Tick() {
    QueueManager* queues = QueueManager::Instance.Get();
    if (!queues || !queues->canAdd) return;
    QueueSpot::Upkeep(queues->GymQueue, gameObject(), isEmpty, fisrtAdd);
    QueueSpot::CheckFirstAdd(queues->GymQueue, fisrtAdd);
}
