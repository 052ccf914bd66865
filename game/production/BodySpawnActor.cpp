/*
 * Answers the body creation event by placing a body and adding it to BodyList, where BodyActor
 * finds its queue index. A missing manager, spawn point or template makes the event pass without
 * effect.
 */
#include "game/production/BodySpawnActor.h"

#include "game/common/CustomManagerEvents.h"
#include "host/core/World.h"

using Game::Managers::ProductionLineManager;

void BodySpawnActor::MB_Listen(bool status) {
    if (status) On<&BodySpawnActor::OnBodyCreate>(ProductionLineManager::Instance, CustomManagerEvents::OnBodyCreate);
}

void BodySpawnActor::OnBodyCreate(const host::Args&) {
    ProductionLineManager* line = ProductionLineManager::Instance.Get();
    const host::GameObject* point = bodySpawnPoint.Get();
    const host::GameObject* original = body.Get();
    // The fifth body is still accepted, since the list then holds 4; a sixth is not.
    if (!line || !point || !original || line->BodyList.size() > 4) return;
    host::GameObject& part = host::Instantiate(*original, point->transform().position(), host::Quat::Euler(0, -180, 0));
    line->BodyList.push_back(part.ref());
    ++line->bodyListIndex;
}
