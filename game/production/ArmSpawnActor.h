// Places a new arm at its spawn point, turned half round, when the arm zone is paid up
// ("OnArmCreate"), and appends it to ArmList. Loose parts stay at the scene root. Nothing is placed
// while five arms wait.
#pragma once

#include "game/production/PartSpawnActor.h"

class ArmSpawnActor : public PartSpawnActor {
public:
    host::Ref<host::GameObject> currentHeadBodyArm;

    ArmSpawnActor();

    MECH_FIELDS(ArmSpawnActor, PartSpawnActor, MECH_FIELD_NAMED(spawnPoint, "armSpawnPoint"),
                MECH_FIELD_NAMED(part, "arm"), MECH_FIELD(currentHeadBodyArm))
};
