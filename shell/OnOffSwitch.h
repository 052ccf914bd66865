// A scene switch with two values; converting it to bool gives true for On.
#pragma once

#include <cstdint>

namespace Vantoro::Managers {

enum class OnOffSwitch : int32_t { Off = 0, On = 1 };

constexpr bool ToBool(OnOffSwitch s) {
    return s == OnOffSwitch::On;
}

}  // namespace Vantoro::Managers
