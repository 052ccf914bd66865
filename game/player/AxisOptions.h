// Which axes of the joystick are live.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

namespace Game::Helpers::TJoystick {

enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };
MECH_ENUM_NAMES(AxisOptions, Both, Horizontal, Vertical)

}  // namespace Game::Helpers::TJoystick
