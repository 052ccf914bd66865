// Places a new leg at its spawn point, turned half round, when the leg zone is paid up
// ("OnLegCreate"), and appends it to LegList. Loose parts stay at the scene root. Nothing is placed
// while five legs wait.
#pragma once

#include "game/production/PartSpawnActor.h"

class LegSpawnActor : public PartSpawnActor {
public:
    host::Ref<host::GameObject> currentHeadBodyArmLeg;

    LegSpawnActor();

    MECH_FIELDS(LegSpawnActor, PartSpawnActor, MECH_FIELD_NAMED(spawnPoint, "legSpawnPoint"),
                MECH_FIELD_NAMED(part, "leg"), MECH_FIELD(currentHeadBodyArmLeg))
};
