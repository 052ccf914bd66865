// A numbered spot of the queue before war (tag "WarPos"): its scene-object name is its number,
// and each frame it keeps itself in QueueManager.WarQueue, the queue's free spots, while no robot
// has claimed it.
#pragma once

#include <cstdint>

#include "framework/Actor.h"
#include "game/robots/QueueManager.h"

class WarQueActor : public Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager> {
public:
    // No robot has claimed the spot.
    bool isEmpty = true;
    // While set, a returning free spot goes to the end of the free list, else to its front.
    bool fisrtAdd = false;
    int32_t nameNumber = 0;

    // Reads nameNumber again from the current name (after a renumbering upgrade).
    void SetNameNumber();

    MECH_FIELDS(WarQueActor, Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager>,
                MECH_FIELD(isEmpty), MECH_FIELD(fisrtAdd), MECH_FIELD(nameNumber))

protected:
    void MB_Init() override;
    void MB_Tick() override;
};
