/*
 * Checks the easing curves by their numbers. One parameterised test runs over the Ease values
 * below Count for exact ends, clamping and finite results; plain tests pin known points, the
 * overshoot of the Back curves and the names.
 */
#include "host/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using host::Ease;
using host::EaseValue;

class EveryEase : public ::testing::TestWithParam<int> {};

TEST_P(EveryEase, StartsAtZeroEndsAtOneAndIsContinuousAtBothEnds) {
    const auto e = static_cast<Ease>(GetParam());
    SCOPED_TRACE(std::string(host::EaseName(e)));
    EXPECT_EQ(EaseValue(e, 0), 0.0f);
    EXPECT_EQ(EaseValue(e, 1), 1.0f);
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    // A step of 0.0001 from either end may change the value by at most 0.02, which catches a curve
    // that meets its exact end only by a jump.
    EXPECT_NEAR(EaseValue(e, 0.0001f), 0.0f, 0.02f);
    EXPECT_NEAR(EaseValue(e, 0.9999f), 1.0f, 0.02f);
    for (float t = 0; t <= 1; t += 0.01f) EXPECT_TRUE(std::isfinite(EaseValue(e, t)));
}

// Range leaves out its upper bound, so Count itself is not run as a curve.
INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, ::testing::Range(0, static_cast<int>(Ease::Count)));

TEST(Ease, KnownMidpoints) {
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},
    };
    // For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and OutBounce first touches 1 at
    // 1 / 2.75.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(host::EaseName(c.ease)));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f);
    }
}

TEST(Ease, BackCurvesOvershootTheirEnds) {
    float outMax = 0, inMin = 0;
    for (float t = 0; t <= 1; t += 0.01f) {
        outMax = std::max(outMax, EaseValue(Ease::OutBack, t));
        inMin = std::min(inMin, EaseValue(Ease::InBack, t));
    }
    EXPECT_GT(outMax, 1.05f);
    EXPECT_LT(inMin, -0.05f);
    // A larger overshoot goes further.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f, 3.0f), EaseValue(Ease::OutBack, 0.6f));
}

TEST(Ease, NamesAreReadable) {
    EXPECT_EQ(host::EaseName(Ease::InOutCubic), "InOutCubic");
    EXPECT_EQ(host::EaseName(Ease::Count), "?");
}

}  // namespace
