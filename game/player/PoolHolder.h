// Where a level's new robots appear (poolRobotSpawnPos) and where they walk first
// (poolRobotGoPos). The level reaches it through its poolHolder.
#pragma once

#include "host/core/Component.h"
#include "host/core/GameObject.h"

class PoolHolder : public host::Component {
public:
    host::Ref<host::GameObject> poolRobotSpawnPos;
    host::Ref<host::GameObject> poolRobotGoPos;

    MECH_FIELDS(PoolHolder, host::Component, MECH_FIELD(poolRobotSpawnPos), MECH_FIELD(poolRobotGoPos))
};
