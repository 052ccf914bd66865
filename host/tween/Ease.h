// Easing curves of tweens: map the linear progress 0..1 of a tween to the eased progress.
// Tweens that name no ease use OutQuad (kDefaultEase).
#pragma once

#include <cstdint>
#include <string_view>

#include "host/core/EnumNames.h"

namespace host {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};
MECH_ENUM_NAMES(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
                InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo,
                InOutExpo, InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic,
                InOutElastic, InBounce, OutBounce, InOutBounce)

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; every curve gives 0 at t = 0 and 1 at t = 1 exactly. Back
// curves overshoot by `overshoot` (1.70158 is the classic 10 % overshoot).
float EaseValue(Ease ease, float t, float overshoot = 1.70158f);

// "OutQuad" and so on, for logs and the inspector; "?" for an invalid value.
std::string_view EaseName(Ease ease);

}  // namespace host
