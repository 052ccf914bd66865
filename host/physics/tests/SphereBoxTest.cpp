// Spheres against boxes: resting on turned boxes, and pushed out of a box the short way.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsTestUtil.h"

namespace host {
namespace {

using namespace host::testing;

struct RestCase {
    const char* name;
    Vec3 groundEuler;
    Vec3 ballStart;
};

class SphereOnBox : public ::testing::TestWithParam<RestCase> {};

// Turning the ground about its own centre by 45 degrees of yaw or 180 of pitch keeps a flat face
// at y = 0, so each case expects the same rest height, the radius 0.4. The ball must also stay
// over its start, which catches contact normals left in the box's own axes.
TEST_P(SphereOnBox, BallComesToRestOnTheTopFace) {
    const RestCase& c = GetParam();
    World world;
    Box(world, "Ground", {0, -0.5f, 0}, {6, 1, 6}).transform().SetEulerAngles(c.groundEuler);
    GameObject& ball = Ball(world, "Ball", c.ballStart, 0.4f);
    Rigidbody& rb = Body(ball);
    Steps(world, 150);
    EXPECT_NEAR(ball.transform().position().y, 0.4f, 0.03f);
    EXPECT_NEAR(ball.transform().position().x, c.ballStart.x, 0.05f);
    EXPECT_NEAR(ball.transform().position().z, c.ballStart.z, 0.05f);
    EXPECT_LT(rb.velocity().magnitude(), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SphereOnBox,
                         ::testing::Values(RestCase{"Level", {0, 0, 0}, {0.5f, 2, -0.5f}},
                                           RestCase{"Turned", {0, 45, 0}, {1.5f, 2, 1.5f}},
                                           RestCase{"UpsideDown", {180, 0, 0}, {-1, 1, 2}}),
                         [](const ::testing::TestParamInfo<RestCase>& p) {
                             return std::string(p.param.name);
                         });

// The centre is 0.3 below the top face but 0.8 from the nearest side, so the way out is up. It
// clears the block at y = 1 + 0.3 = 1.3, and without gravity it does not come back down.
TEST(SphereBox, BallInsideABoxLeavesThroughTheNearestFace) {
    World world;
    Box(world, "Block", {0, 0, 0}, {2, 2, 2});  // top face at y = 1
    GameObject& ball = Ball(world, "Ball", {0.2f, 0.7f, 0}, 0.3f);
    Body(ball, false, false);
    Steps(world, 50);
    Vec3 p = ball.transform().position();
    EXPECT_GT(p.y, 1.25f);
    EXPECT_NEAR(p.x, 0.2f, 0.05f);
    EXPECT_NEAR(p.z, 0.0f, 0.05f);
}

}  // namespace
}  // namespace host
