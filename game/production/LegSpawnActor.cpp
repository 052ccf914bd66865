/*
 * Answers OnLegCreate by placing a leg and queueing it in LegList, where its index decides its
 * slot.
 */
#include "game/production/LegSpawnActor.h"

#include "game/common/CustomManagerEvents.h"
#include "host/core/World.h"

using Game::Managers::ProductionLineManager;

void LegSpawnActor::MB_Listen(bool status) {
    if (status) On<&LegSpawnActor::OnLegCreate>(ProductionLineManager::Instance, CustomManagerEvents::OnLegCreate);
}

void LegSpawnActor::OnLegCreate(const host::Args&) {
    ProductionLineManager* line = ProductionLineManager::Instance.Get();
    const host::GameObject* point = legSpawnPoint.Get();
    const host::GameObject* original = leg.Get();
    // With five legs in the list the order is dropped, not kept for later.
    if (!line || !point || !original || line->LegList.size() > 4) return;
    host::GameObject& part = host::Instantiate(*original, point->transform().position(), host::Quat::Euler(0, -180, 0));
    line->LegList.push_back(part.ref());
    ++line->legListIndex;
}
