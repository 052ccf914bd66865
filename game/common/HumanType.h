// The two kinds of enemy soldier: the infantry soldier and the heavy soldier with his minigun.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class HumanType : int32_t { Infantry = 0, Heavy = 1 };
MECH_ENUM_NAMES(HumanType, Infantry, Heavy)
