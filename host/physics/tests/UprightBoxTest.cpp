// Boxes that cannot turn touch other aligned boxes at one point; these check that such bodies
// still stand, walk, stack and stop like boxes, and that turning boxes keep full contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestUtil.h"

namespace host {
namespace {

using namespace host::testing;

TEST(UprightBox, WalkingBoxKeepsToTheFloorAndItsSpeed) {
    World world;
    Box(world, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    GameObject& robot = Box(world, "Robot", {0, 0.4f, 0}, {0.8f, 0.8f, 0.8f});
    Rigidbody& rb = Body(robot);
    rb.freezeRotation = true;
    float lowest = 1, highest = 0, fastestUp = 0;
    for (int i = 0; i < 150; ++i) {
        float angle = float(i / 25) * 1.3f;  // a new heading every half second
        rb.SetVelocity({3 * std::cos(angle), rb.velocity().y, 3 * std::sin(angle)});
        Steps(world, 1);
        if (i < 10) continue;
        float y = robot.transform().position().y;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        fastestUp = std::max(fastestUp, std::fabs(rb.velocity().y));
    }
    EXPECT_GT(lowest, 0.38f);   // no sinking
    EXPECT_LT(highest, 0.41f);  // no hopping
    EXPECT_LT(fastestUp, 0.3f);
    EXPECT_GT(Vec3(rb.velocity().x, 0, rb.velocity().z).magnitude(), 2.5f);
    EXPECT_NEAR(Quat::Angle(robot.transform().rotation(), Quat::identity()), 0.0f, 1e-4f);
}

TEST(UprightBox, WalkingBoxStopsAtAWall) {
    World world;
    Box(world, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    Box(world, "Wall", {3.5f, 1, 0}, {1, 2, 10});  // its face at x = 3
    GameObject& robot = Box(world, "Robot", {0, 0.4f, 0}, {0.8f, 0.8f, 0.8f});
    Rigidbody& rb = Body(robot);
    rb.freezeRotation = true;
    for (int i = 0; i < 100; ++i) {
        rb.SetVelocity({4, rb.velocity().y, 0.5f});
        Steps(world, 1);
    }
    Vec3 p = robot.transform().position();
    EXPECT_NEAR(p.x, 2.6f, 0.05f);  // pressed against the face, not through it
    EXPECT_NEAR(p.y, 0.4f, 0.02f);
}

TEST(UprightBox, FrozenBoxesStackAndFallAsleep) {
    World world;
    Box(world, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& lower = Box(world, "Lower", {0, 0.5f, 0}, {1, 1, 1});
    Body(lower).freezeRotation = true;
    GameObject& upper = Box(world, "Upper", {0.3f, 1.6f, 0}, {1, 1, 1});
    Rigidbody& top = Body(upper);
    top.freezeRotation = true;
    Steps(world, 300);
    EXPECT_NEAR(lower.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(upper.transform().position().y, 1.5f, 0.03f);
    EXPECT_NEAR(upper.transform().position().x, 0.3f, 0.02f);
    EXPECT_TRUE(top.IsSleeping());
}

// Boxes that do not line up, or that can turn, take the general test with its full contacts.
struct GeneralCase {
    const char* name;
    float groundYaw;  // degrees
    bool frozen;
    float offset;  // the crate's centre past the ground's edge
    float restY;
};

class UprightBoxGeneral : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(UprightBoxGeneral, CrateRestsLevelOnTheGround) {
    const GeneralCase& c = GetParam();
    World world;
    Box(world, "Ground", {0, -0.5f, 0}, {4, 1, 4}).transform().SetEulerAngles({0, c.groundYaw, 0});
    GameObject& crate = Box(world, "Crate", {-2 + c.offset, 0.55f, 0}, {1, 1, 1});
    Body(crate).freezeRotation = c.frozen;
    Steps(world, 150);
    EXPECT_NEAR(crate.transform().position().y, c.restY, 0.03f);
    EXPECT_NEAR(Quat::Angle(crate.transform().rotation(), Quat::identity()), 0.0f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, UprightBoxGeneral,
                         ::testing::Values(GeneralCase{"YawedGround", 30, true, 2, 0.5f},
                                           // A third of it over the edge, its centre on the ground:
                                           // a crate that can turn stays level.
                                           GeneralCase{"TurningCrateNearAnEdge", 0, false, 0.2f, 0.5f}),
                         [](const ::testing::TestParamInfo<GeneralCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace
}  // namespace host
