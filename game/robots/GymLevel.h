// The gym's size: the first level, or upgraded once to the second.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class GymLevel : int32_t { Level1 = 0, Level2 = 1 };
MECH_ENUM_NAMES(GymLevel, Level1, Level2)
