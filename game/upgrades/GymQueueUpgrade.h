// The gym queue's listener for "GetUpgradeToGymQueue". The gym's own upgrade renumbers its queue
// and nothing publishes this event, so LevelUp changes nothing.
#pragma once

#include "framework/Actor.h"
#include "game/robots/QueueManager.h"
#include "host/core/Value.h"

class GymQueueUpgrade : public Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager> {
public:
    void LevelUp(const host::Args& args);

    MECH_FIELDS(GymQueueUpgrade, Vantoro::ManagerFramework::Actor<Game::Managers::QueueManager>)

protected:
    void MB_Listen(bool status) override;
};
