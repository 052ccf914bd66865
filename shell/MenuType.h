// The three kinds of menu panel; one panel of each kind may be open at a time.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

namespace Vantoro::Actors {

enum class MenuType : int32_t { Menu = 0, SubMenu = 1, Child = 2 };
MECH_ENUM_NAMES(MenuType, Menu, SubMenu, Child)

}  // namespace Vantoro::Actors
