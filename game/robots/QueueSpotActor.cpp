/*
 * Keeps a spot's place in its queue's free list in step with isEmpty, each tick while the manager
 * has canAdd set.
 */
#include "game/robots/QueueSpotActor.h"

#include "game/robots/QueueSpot.h"

using Game::Managers::QueueManager;

void QueueSpotActor::SetNameNumber() {
    nameNumber = QueueSpot::ParseNumber(gameObject().name());
}

std::vector<host::Ref<host::GameObject>>* QueueSpotActor::Queue() const {
    QueueManager* queues = QueueManager::Instance.Get();
    return queues ? &(queues->*queue_) : nullptr;
}

void QueueSpotActor::MB_Init() {
    isEmpty = true;
    SetNameNumber();
}

void QueueSpotActor::MB_Begin() {
    if (freeAtBegin_) isEmpty = true;
}

void QueueSpotActor::MB_Tick() {
    const QueueManager* queues = QueueManager::Instance.Get();
    if (!queues || !queues->canAdd) return;
    // Queue() needs no null check here: the manager it looks up was found just above.
    QueueSpot::Upkeep(*Queue(), gameObject(), isEmpty, fisrtAdd);
    QueueSpot::CheckFirstAdd(*Queue(), fisrtAdd);
}
