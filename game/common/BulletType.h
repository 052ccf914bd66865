// Who fired a bullet; it decides what the bullet may hit and how hard.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class BulletType : int32_t { Tank = 0, Infantry = 1, Heavy = 2, CompanionRobot = 3, Player = 4 };
MECH_ENUM_NAMES(BulletType, Tank, Infantry, Heavy, CompanionRobot, Player)
