// Marks an enemy's weapon; it has no behaviour of its own.
#pragma once

#include "host/core/Component.h"

class EnemyWeaponActor : public host::Component {
public:
    MECH_FIELDS(EnemyWeaponActor, host::Component)
};
