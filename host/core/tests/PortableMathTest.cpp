// The float trigonometry of host/core/PortableMath.c, which the program links in place of the C
// library's: the same results on every platform, each within a unit in the last place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kPi = 3.14159265358979323846f;  // halving it is exact: kPi / 2 is pi/2's nearest
constexpr float k3Pi4 = static_cast<float>(2.35619449019234492885);

// (The browser build's library has no std::bit_cast.)
template <class To, class From>
To BitCast(From from) {
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Floats spread over [-limit, limit]: every 4099th bit pattern of the positive ones, both signs.
std::vector<float> Samples(float limit) {
    std::vector<float> out;
    for (uint32_t bits = 0; bits < 0x7f800000u; bits += 4099) {
        const float x = BitCast<float>(bits);
        if (x > limit) break;
        out.push_back(x);
        out.push_back(-x);
    }
    return out;
}

// The distance from the double-precision result in units of the float's last place.
double Ulps(float got, double want) {
    const float nearest = static_cast<float>(want);
    const double ulp = std::nextafter(std::fabs(nearest), kInf) - std::fabs(nearest);
    return std::fabs(got - want) / ulp;
}

bool Same(float a, float b) {
    return BitCast<uint32_t>(a) == BitCast<uint32_t>(b);
}

// The linked sinf and cosf return the float nearest the true value wherever angles are plainly
// written: the C libraries' do not everywhere (glibc's sinf differs on one input in 350), so
// this fails when the C library's functions are the ones linked.
TEST(PortableMath, SinAndCosAreTheNearestFloatForAnglesUpToTenThousand) {
    int wrong = 0;
    for (float x : Samples(1e4f)) {
        if (!Same(std::sin(x), static_cast<float>(std::sin(static_cast<double>(x))))) ++wrong;
        if (!Same(std::cos(x), static_cast<float>(std::cos(static_cast<double>(x))))) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PortableMath, EveryFunctionIsWithinOneUnitInTheLastPlace) {
    double worst[7] = {};
    for (float x : Samples(1.6e6f)) {
        const double d = x;
        worst[0] = std::max(worst[0], Ulps(std::sin(x), std::sin(d)));
        worst[1] = std::max(worst[1], Ulps(std::cos(x), std::cos(d)));
        worst[2] = std::max(worst[2], Ulps(std::tan(x), std::tan(d)));
        worst[3] = std::max(worst[3], Ulps(std::atan(x), std::atan(d)));
        const float y = x * 0.37f - 1.5f;
        worst[4] = std::max(worst[4], Ulps(std::atan2(y, x), std::atan2(static_cast<double>(y), d)));
        if (std::fabs(x) <= 1) {
            worst[5] = std::max(worst[5], Ulps(std::asin(x), std::asin(d)));
            worst[6] = std::max(worst[6], Ulps(std::acos(x), std::acos(d)));
        }
    }
    const char* names[7] = {"sin", "cos", "tan", "atan", "atan2", "asin", "acos"};
    for (int i = 0; i < 7; ++i) EXPECT_LT(worst[i], 1.0) << names[i];
}

TEST(PortableMath, SinCosGivesWhatSinAndCosGive) {
    // The compiler turns a sin and a cos of one angle into one sincosf call in some places and
    // not in others: both ways must agree to the bit.
    volatile float sink = 0;
    for (float x : Samples(1e7f)) {
        float s = 0, c = 0;
        ::sincosf(x, &s, &c);
        EXPECT_TRUE(Same(s, ::sinf(x)) && Same(c, ::cosf(x))) << x;
        sink = s + c;
    }
    (void)sink;
}

struct Special {
    const char* what;
    float got, want;
};

TEST(PortableMath, SpecialValues) {
    const Special cases[] = {
        {"sin(+0)", std::sin(0.0f), 0.0f},
        {"sin(-0)", std::sin(-0.0f), -0.0f},
        {"cos(-0)", std::cos(-0.0f), 1.0f},
        {"tan(-0)", std::tan(-0.0f), -0.0f},
        {"sin(inf)", std::sin(kInf), kNan},
        {"cos(-inf)", std::cos(-kInf), kNan},
        {"tan(nan)", std::tan(kNan), kNan},
        {"asin(1)", std::asin(1.0f), kPi / 2},
        {"asin(-1)", std::asin(-1.0f), -kPi / 2},
        {"asin(-0)", std::asin(-0.0f), -0.0f},
        {"asin(1.5)", std::asin(1.5f), kNan},
        {"acos(1)", std::acos(1.0f), 0.0f},
        {"acos(-1)", std::acos(-1.0f), kPi},
        {"acos(0)", std::acos(0.0f), kPi / 2},
        {"acos(-1.0001)", std::acos(-1.0001f), kNan},
        {"atan(-0)", std::atan(-0.0f), -0.0f},
        {"atan(inf)", std::atan(kInf), kPi / 2},
        {"atan(-inf)", std::atan(-kInf), -kPi / 2},
        {"atan(nan)", std::atan(kNan), kNan},
        {"atan2(+0, +0)", std::atan2(0.0f, 0.0f), 0.0f},
        {"atan2(-0, +0)", std::atan2(-0.0f, 0.0f), -0.0f},
        {"atan2(+0, -0)", std::atan2(0.0f, -0.0f), kPi},
        {"atan2(-0, -0)", std::atan2(-0.0f, -0.0f), -kPi},
        {"atan2(-0, -1)", std::atan2(-0.0f, -1.0f), -kPi},
        {"atan2(1, 0)", std::atan2(1.0f, 0.0f), kPi / 2},
        {"atan2(-1, -0)", std::atan2(-1.0f, -0.0f), -kPi / 2},
        {"atan2(1, inf)", std::atan2(1.0f, kInf), 0.0f},
        {"atan2(1, -inf)", std::atan2(1.0f, -kInf), kPi},
        {"atan2(-inf, inf)", std::atan2(-kInf, kInf), -kPi / 4},
        {"atan2(inf, -inf)", std::atan2(kInf, -kInf), k3Pi4},
        {"atan2(-inf, 5)", std::atan2(-kInf, 5.0f), -kPi / 2},
        {"atan2(nan, 1)", std::atan2(kNan, 1.0f), kNan},
        {"atan2(1, nan)", std::atan2(1.0f, kNan), kNan},
        {"atan2(1, -1)", std::atan2(1.0f, -1.0f), k3Pi4},
    };
    // Far out a float step spans many turns: any value of [-1, 1] will do, but a value.
    EXPECT_LE(std::fabs(std::sin(1e30f)), 1.0f);
    EXPECT_LE(std::fabs(std::cos(-3e38f)), 1.0f);
    for (const Special& c : cases) {
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(c.got)) << c.what << " = " << c.got;
        } else {
            EXPECT_TRUE(Same(c.got, c.want)) << c.what << " = " << c.got << ", not " << c.want;
        }
    }
}

}  // namespace
