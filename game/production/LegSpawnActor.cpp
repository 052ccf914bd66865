/*
 * Sets up the shared part spawner for legs: their creation event, LegList with its index, and a
 * half turn about y.
 */
#include "game/production/LegSpawnActor.h"

#include "game/common/CustomManagerEvents.h"

using Line = Game::Managers::ProductionLineManager;

namespace {
const PartSpawnActor::Kind kLeg{CustomManagerEvents::OnLegCreate, &Line::LegList, &Line::legListIndex,
                                host::Quat::Euler(0, -180, 0)};
}  // namespace

LegSpawnActor::LegSpawnActor() : PartSpawnActor(kLeg) {}
