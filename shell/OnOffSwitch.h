// A scene switch with two values; converting it to bool gives true for On.
#pragma once

#include <cstdint>

#include "host/core/EnumNames.h"

namespace Vantoro::Managers {

enum class OnOffSwitch : int32_t { Off = 0, On = 1 };
MECH_ENUM_NAMES(OnOffSwitch, Off, On)

constexpr bool ToBool(OnOffSwitch s) {
    return s == OnOffSwitch::On;
}

}  // namespace Vantoro::Managers
