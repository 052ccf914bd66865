/*
 * Hooks LevelUp to the polygon upgrade event, then moves and renames the queue spots index by
 * index.
 */
#include "game/upgrades/PolygonQueueUpgrade.h"

#include "game/common/CustomManagerEvents.h"
#include "game/robots/TrainingQueActor.h"
#include "game/upgrades/QueueRenumber.h"

void PolygonQueueUpgrade::MB_Listen(bool status) {
    if (!status) return;
    On<&PolygonQueueUpgrade::LevelUp>(Vantoro::Managers::LevelManager::Instance,
                                      CustomManagerEvents::GetUpgradeToPolygonQueue);
}

void PolygonQueueUpgrade::LevelUp(const host::Args&) {
    // setOnePos sets the count for both pairs; an index missing from a shorter list skips that
    // pair alone.
    for (size_t i = 0; i < setOnePos.size(); ++i) {
        if (i < getTwoPos.size()) QueueRenumber::Take<TrainingQueActor>(setOnePos[i], getTwoPos[i]);
        if (i < setTwoPos.size() && i < getOnePos.size())
            QueueRenumber::Take<TrainingQueActor>(setTwoPos[i], getOnePos[i]);
    }
}
