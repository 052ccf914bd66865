// What an upgrade zone upgrades.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class UpgradeAreaType : int32_t { Gym = 0, Polygon = 1, AttackField = 2 };
MECH_ENUM_NAMES(UpgradeAreaType, Gym, Polygon, AttackField)
