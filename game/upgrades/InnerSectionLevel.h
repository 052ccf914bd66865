// The inner section's size: the first, or the larger second.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

enum class InnerSectionLevel : int32_t { Level1 = 0, Level2 = 1 };
MECH_ENUM_NAMES(InnerSectionLevel, Level1, Level2)
