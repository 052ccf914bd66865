// Places a new head at its spawn point, parented to the level, when the head zone is paid up
// ("OnHeadCreate"); the head joins HeadList itself. Nothing is placed while five heads wait.
#pragma once

#include "game/production/PartSpawnActor.h"

class HeadSpawnActor : public PartSpawnActor {
public:
    host::Vec3 headSpawnStartPos{18, 8, -2.9f};

    HeadSpawnActor();

    MECH_FIELDS(HeadSpawnActor, PartSpawnActor, MECH_FIELD_NAMED(spawnPoint, "headSpawnPoint"),
                MECH_FIELD_NAMED(part, "head"), MECH_FIELD(headSpawnStartPos))
};
