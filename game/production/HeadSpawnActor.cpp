/*
 * Places a new head under the current level when the head creation event arrives, provided fewer
 * than five heads are listed.
 */
#include "game/production/HeadSpawnActor.h"

#include "game/common/CustomManagerEvents.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "host/core/World.h"

using Game::Managers::GameManagerPlus;
using Game::Managers::ProductionLineManager;

namespace {
// Spawned heads go with the level.
host::GameObject* LevelRoot() {
    // The result is null when there is no current level.
    LevelSpecial* level = GameManagerPlus::CurrentLevel();
    return level ? &level->gameObject() : nullptr;
}
}  // namespace

void HeadSpawnActor::MB_Listen(bool status) {
    if (status)
        On<&HeadSpawnActor::OnHeadCreate>(ProductionLineManager::Instance, CustomManagerEvents::OnHeadCreate);
}

void HeadSpawnActor::OnHeadCreate(const host::Args&) {
    ProductionLineManager* line = ProductionLineManager::Instance.Get();
    const host::GameObject* point = headSpawnPoint.Get();
    const host::GameObject* original = head.Get();
    if (!line || !point || !original || line->HeadList.size() > 4) return;
    // The new head is not appended here because HeadActor::MB_Init does that; a second append
    // would list it twice and upset the queue indices.
    host::Instantiate(*original, point->transform().position(), host::Quat::identity(), LevelRoot());
}
