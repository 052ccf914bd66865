// Places a new body at its spawn point, turned half round, when the body zone is paid up
// ("OnBodyCreate"), and appends it to BodyList. Loose parts stay at the scene root. Nothing is placed
// while five bodies wait.
#pragma once

#include "game/production/PartSpawnActor.h"

class BodySpawnActor : public PartSpawnActor {
public:
    host::Ref<host::GameObject> currentHead;

    BodySpawnActor();

    MECH_FIELDS(BodySpawnActor, PartSpawnActor, MECH_FIELD_NAMED(spawnPoint, "bodySpawnPoint"),
                MECH_FIELD_NAMED(part, "body"), MECH_FIELD(currentHead))
};
