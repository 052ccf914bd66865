// Which station a floor button serves.
#pragma once

#include <cstdint>

enum class ButtonType : int32_t { Gym = 0, Polygon = 1, Action = 2 };
