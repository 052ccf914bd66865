/*
 * Sets up the shared part spawner for bodies by handing it an event, a list, an index and a
 * rotation.
 */
#include "game/production/BodySpawnActor.h"

#include "game/common/CustomManagerEvents.h"

using Line = Game::Managers::ProductionLineManager;

namespace {
const PartSpawnActor::Kind kBody{CustomManagerEvents::OnBodyCreate, &Line::BodyList, &Line::bodyListIndex,
                                 host::Quat::Euler(0, -180, 0)};
}  // namespace

BodySpawnActor::BodySpawnActor() : PartSpawnActor(kBody) {}
