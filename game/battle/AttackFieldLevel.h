// The attack field's size, raised one step at a time by its upgrade zone.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class AttackFieldLevel : int32_t { Level1 = 0, Level2 = 1, Level3 = 2 };
MECH_ENUM_NAMES(AttackFieldLevel, Level1, Level2, Level3)
