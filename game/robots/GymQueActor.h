// A numbered spot of the queue before the gym (tag "GymPos"), kept in QueueManager.GymQueue while free
// (QueueSpotActor).
#pragma once

#include "game/robots/QueueSpotActor.h"

class GymQueActor : public QueueSpotActor {
public:
    GymQueActor() : QueueSpotActor(&Game::Managers::QueueManager::GymQueue, true) {}

    MECH_FIELDS(GymQueActor, QueueSpotActor)
};
