// The base of the numbered queue spots before the gym, the polygon and war: a spot's scene-object
// name is its number, and each frame it keeps itself in its queue's free list of QueueManager
// while no robot has claimed it (QueueSpot::Upkeep).
//
//   class GymQueActor : public QueueSpotActor {
//   public:
//       GymQueActor() : QueueSpotActor(&QueueManager::GymQueue) {}
//       MECH_FIELDS(GymQueActor, QueueSpotActor)
//   };
#pragma once

#include <cstdint>
#include <vector>

#include "framework/Actor.h"
#include "game/robots/QueueManager.h"

class QueueSpotActor : public Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager> {
public:
    using FreeList = std::vector<host::Ref<host::GameObject>> Game::Managers::QueueManager::*;

    // No robot has claimed the spot.
    bool isEmpty = true;
    // While set, a returning free spot goes to the end of the free list, else to its front.
    bool fisrtAdd = false;
    int32_t nameNumber = 0;

    // Reads nameNumber again from the current name (after a renumbering upgrade).
    void SetNameNumber();

    MECH_FIELDS(QueueSpotActor, Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager>,
                MECH_FIELD(isEmpty), MECH_FIELD(fisrtAdd), MECH_FIELD(nameNumber))

protected:
    // queue: the free list the spot keeps itself in; freeAtBegin: the spot is free again when it
    // begins, whatever happened since its creation.
    QueueSpotActor(FreeList queue, bool freeAtBegin) : queue_(queue), freeAtBegin_(freeAtBegin) {}

    // The spot's free list, none without the manager.
    std::vector<host::Ref<host::GameObject>>* Queue() const;

    void MB_Init() override;
    void MB_Begin() override;
    // While the queues take spots (canAdd): upkeep and the first-add check.
    void MB_Tick() override;

private:
    FreeList queue_;
    bool freeAtBegin_;
};
