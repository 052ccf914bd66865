// Which axes of the joystick are live.
#pragma once

#include <cstdint>

namespace Game::Helpers::TJoystick {

enum class AxisOptions : int32_t { Both = 0, Horizontal = 1, Vertical = 2 };

}  // namespace Game::Helpers::TJoystick
