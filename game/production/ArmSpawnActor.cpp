/*
 * Sets up the shared part spawner for arms by handing it an event, a list, an index and a
 * rotation.
 */
#include "game/production/ArmSpawnActor.h"

#include "game/common/CustomManagerEvents.h"

using Line = Game::Managers::ProductionLineManager;

namespace {
const PartSpawnActor::Kind kArm{CustomManagerEvents::OnArmCreate, &Line::ArmList, &Line::armListIndex,
                                host::Quat::Euler(0, -180, 0)};
}  // namespace

ArmSpawnActor::ArmSpawnActor() : PartSpawnActor(kArm) {}
