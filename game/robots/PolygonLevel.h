// The polygon's (shooting range's) size: the first level, or upgraded once to the second.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class PolygonLevel : int32_t { Level1 = 0, Level2 = 1 };
MECH_ENUM_NAMES(PolygonLevel, Level1, Level2)
