// Which of a level's three enemy materials its enemies wear.
#pragma once

#include <cstdint>

namespace Game::Helpers {

enum class EnemyUVType : int32_t { Blue = 0, Red = 1, Green = 2 };

}  // namespace Game::Helpers
