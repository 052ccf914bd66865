/*
 * Sets up the shared part spawner for heads: unlike legs, they name no list index and keep the
 * identity rotation.
 */
#include "game/production/HeadSpawnActor.h"

#include "game/common/CustomManagerEvents.h"

using Line = Game::Managers::ProductionLineManager;

namespace {
const PartSpawnActor::Kind kHead{CustomManagerEvents::OnHeadCreate, &Line::HeadList, nullptr,
                                 host::Quat::identity()};
}  // namespace

HeadSpawnActor::HeadSpawnActor() : PartSpawnActor(kHead) {}
