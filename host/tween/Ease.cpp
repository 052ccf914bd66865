/*
 * Turns linear progress into eased progress with one closed formula per curve, and maps each curve
 * to its name. Progress at or beyond the ends is answered before the switch, so the formulas only
 * have to be right between them. The in-out curves meet at 0.5 in the middle, and the bounce
 * curves share one helper.
 */
#include "host/tween/Ease.h"

#include <cmath>

#include "host/core/Math.h"

namespace host {

namespace {

// Four parabolas of equal steepness that meet at 1, with low points at 0, 0.75, 0.9375 and
// 0.984375. At t = 1/2.75 the first gives 7.5625 / 7.5625 = 1, and the second starts from 0.25 +
// 0.75 = 1, so there is no jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Radians for each tenth of progress, a third of a turn, so one full swing takes 0.3 of the tween.
constexpr float kElasticPeriod = 2 * kPi / 3;

}  // namespace

float EaseValue(Ease ease, float t, float s) {
    // The ends must be returned directly, because some formulas miss them: InExpo at t = 0 would
    // give 2^-10, about 0.001, instead of 0.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            // The factor 4 is 2^3 / 2: the in curve run at double speed and halved in height. The
            // 8 and 16 of the quartic and quintic curves follow the same rule.
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u * u / 2;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u * u * u / 2;
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                            : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
        case Ease::InBack:
            // Negative while t is below s / (s + 1), about 0.63 for the default s, so the tween
            // first backs away from its target.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
        case Ease::InOutBack: {
            // Halving the height of each half would halve the overshoot too. With the default s, k
            // is about 2.59, which brings it back to about 10 %.
            float k = s * 1.525f;
            if (t < 0.5f) return (2 * t) * (2 * t) * ((k + 1) * 2 * t - k) / 2;
            float u = 2 * t - 2;
            return (u * u * ((k + 1) * u + k) + 2) / 2;
        }
        case Ease::InElastic:
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            // The sine starts at -1, which gives 0, and first crosses the end value at t = 0.075.
            // The power term then shrinks the swings around 1.
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
        case Ease::InOutElastic: {
            // A step of 80 degrees with the shift of 11.125 puts the sine at -1 when t = 0.5, so
            // both branches give 0.5 there.
            constexpr float p = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * p)) / 2
                            : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * p) / 2 + 1;
        }
        case Ease::InBounce:
            // The out curve turned about the middle: both time and value are mirrored.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::Count:
            break;
    }
    // Count and values outside the enum end up here and run linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    static constexpr std::string_view kNames[] = {
        "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce"};
    // Catches a missing or extra name at build time, but not two names in the wrong order: the
    // table must follow the enum.
    static_assert(std::size(kNames) == static_cast<size_t>(Ease::Count));
    auto i = static_cast<size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace host
