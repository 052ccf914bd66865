// A numbered spot of the queue before war (tag "WarPos"), kept in QueueManager.WarQueue while free
// (QueueSpotActor); once the game is over no spot returns to the list.
#pragma once

#include "game/robots/QueueSpotActor.h"

class WarQueActor : public QueueSpotActor {
public:
    WarQueActor() : QueueSpotActor(&Game::Managers::QueueManager::WarQueue, false) {}

    MECH_FIELDS(WarQueActor, QueueSpotActor)

protected:
    void MB_Tick() override;
};
