// A numbered spot of the queue before the polygon (tag "TrainingPos"), kept in QueueManager.TrainingQueue
// while free (QueueSpotActor).
#pragma once

#include "game/robots/QueueSpotActor.h"

class TrainingQueActor : public QueueSpotActor {
public:
    TrainingQueActor() : QueueSpotActor(&Game::Managers::QueueManager::TrainingQueue, true) {}

    MECH_FIELDS(TrainingQueActor, QueueSpotActor)
};
