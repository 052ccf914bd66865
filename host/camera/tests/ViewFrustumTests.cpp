// The view volume test and the detail choice that decide what the renderer draws and how finely.
#include <gtest/gtest.h>

#include <cmath>

#include "host/camera/Camera.h"
#include "host/camera/ViewFrustum.h"

namespace host {
namespace {

TEST(ViewFrustum, KeepsWhatTouchesTheViewAndDropsWhatLiesOutside) {
    // At the origin looking along +Z, 60 degrees up and down, square, near 0.5, far 100.
    const ViewFrustum f(PerspectiveMatrix(60, 1, 0.5f, 100) * ViewMatrix({}, Quat::identity()));
    const float edge = std::tan(30 * kDeg2Rad) * 10;  // half the view's width at 10 m
    struct Case {
        const char* what;
        Vec3 center;
        float radius;
        bool seen;
    } cases[] = {
        {"ahead", {0, 0, 10}, 0.5f, true},
        {"behind", {0, 0, -10}, 0.5f, false},
        {"behind, reaching past the camera", {0, 0, -0.2f}, 1, true},
        {"just outside the right side", {edge + 0.6f, 0, 10}, 0.5f, false},
        {"overlapping the right side", {edge + 0.4f, 0, 10}, 0.5f, true},
        {"above", {0, edge + 0.6f, 10}, 0.5f, false},
        {"below, overlapping", {0, -edge - 0.4f, 10}, 0.5f, true},
        {"beyond the far plane", {0, 0, 101}, 0.5f, false},
        {"across the far plane", {0, 0, 100.3f}, 0.5f, true},
        {"larger than the view", {50, 0, 10}, 100, true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.center, c.radius), c.seen) << c.what;
}

TEST(ViewFrustum, FollowsTheCameraPose) {
    // Turned to look along +X from (10, 0, 0).
    Quat look = Quat::Euler(0, 90, 0);
    const ViewFrustum f(PerspectiveMatrix(60, 0.5f, 0.3f, 50) * ViewMatrix({10, 0, 0}, look));
    EXPECT_TRUE(f.Intersects({20, 0, 0}, 0.1f));
    EXPECT_FALSE(f.Intersects({0, 0, 0}, 0.1f));
    EXPECT_FALSE(f.Intersects({10, 0, 10}, 0.1f));  // to the side (left, at 90 degrees)
}

TEST(DetailLevel, CoarserAsTheScreenRadiusShrinks) {
    // 1 m at 10 m with a 90 degree view 1000 px tall: 500 px per unit at 1 m, 50 px here.
    EXPECT_NEAR(ScreenRadius(1, 10, 90, 1000), 50, 1e-3f);
    EXPECT_TRUE(std::isinf(ScreenRadius(1, 0.5f, 90, 1000)));  // reaches the camera
    EXPECT_EQ(DetailLevel(50, 2), 0);
    EXPECT_EQ(DetailLevel(20, 2), 1);
    EXPECT_EQ(DetailLevel(5, 2), 2);
    EXPECT_EQ(DetailLevel(5, 1), 1);  // no coarser version than the last one
    EXPECT_EQ(DetailLevel(5, 0), 0);
}

}  // namespace
}  // namespace host
