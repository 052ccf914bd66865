// The helper worker's level: not bought yet, then three levels of speed and looks.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class HelperLevel : int32_t { Disabled = 0, Level1 = 1, Level2 = 2, Level3 = 3 };
MECH_ENUM_NAMES(HelperLevel, Disabled, Level1, Level2, Level3)
