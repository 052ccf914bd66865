// The three kinds of menu panel; one panel of each kind may be open at a time.
#pragma once

#include <cstdint>

namespace Vantoro::Actors {

enum class MenuType : int32_t { Menu = 0, SubMenu = 1, Child = 2 };

}  // namespace Vantoro::Actors
