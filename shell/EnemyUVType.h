// Which of a level's three enemy materials its enemies wear.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

namespace Game::Helpers {

enum class EnemyUVType : int32_t { Blue = 0, Red = 1, Green = 2 };
MECH_ENUM_NAMES(EnemyUVType, Blue, Red, Green)

}  // namespace Game::Helpers
