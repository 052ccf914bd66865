// Which station a floor button serves.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class ButtonType : int32_t { Gym = 0, Polygon = 1, Action = 2 };
MECH_ENUM_NAMES(ButtonType, Gym, Polygon, Action)
