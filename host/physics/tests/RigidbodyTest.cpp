/*
 * Steps small scenes forward in fixed time steps and compares where the bodies end up with values
 * worked out by hand. A test builds a World, adds boxes and balls, gives some of them a Rigidbody,
 * changes a velocity, transform, layer or joint, runs Steps and then reads the transforms and
 * velocities back. The expected distances imply a step of 0.02 seconds, so 50 steps are one
 * second. The first group covers single bodies, the second CharacterJoint, and the last runs one
 * scene with and without triggers and demands equal results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "PhysicsTestUtil.h"
#include "host/physics/CharacterJoint.h"
#include "host/physics/Physics.h"

namespace host {
namespace {

using namespace host::testing;

TEST(Rigidbody, FallingBodyLandsOnTheGround) {
    World world;
    // The ground is 1 high and centred at -0.5, so its top lies at y = 0, and a ball of radius 0.5
    // must come to rest with its centre at 0.5.
    Box(world, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& ball = Ball(world, "Ball", {0, 5, 0}, 0.5f);
    Rigidbody& rb = Body(ball);
    Steps(world, 25);
    EXPECT_LT(ball.transform().position().y, 4.5f);  // it falls
    EXPECT_LT(rb.velocity().y, -2.0f);
    Steps(world, 150);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb.velocity().magnitude(), 0.0f, 0.05f);
}

TEST(Rigidbody, BoxOnScaledChildColliderRestsAtItsScaledHeight) {
    World world;
    Box(world, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = world.CreateObject("Crate");
    crate.transform().SetPosition({0, 3, 0});
    crate.transform().SetLocalScale({2, 2, 2});
    auto* col = crate.AddComponent<BoxCollider>();
    // In world units the scale of 2 turns the unit box into one 2 high with its centre 1 above the
    // origin, so its bottom is at 1 - 1 = 0. If the scale reached the size but not the centre, the
    // crate would rest at 0.5 instead.
    col->center = {0, 0.5f, 0};  // the box's bottom at the object's origin
    Body(crate).freezeRotation = true;
    Steps(world, 150);
    EXPECT_NEAR(crate.transform().position().y, 0.0f, 0.06f);
}

TEST(Rigidbody, WithoutGravityItKeepsItsPlace) {
    World world;
    GameObject& ball = Ball(world, "Ball", {0, 5, 0}, 0.5f);
    // The second argument makes a body kinematic and the third gives it gravity, so this one is
    // dynamic and has no force on it.
    Body(ball, false, false);
    Steps(world, 50);
    EXPECT_NEAR(ball.transform().position().y, 5.0f, 1e-4f);
}

// One row of the drag test. Mass must not be zero, as the starting velocity is impulse / mass: 4 /
// 2 = 2 for the first two rows, 3 / 1 = 3 for the last.
struct DragCase {
    float drag;
    float mass;
    float impulse;
};

class ImpulseDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(ImpulseDrag, ImpulseSetsVelocityAndDragDecaysIt) {
    const DragCase p = GetParam();
    World world;
    GameObject& ball = Ball(world, "Ball", {0, 10, 0}, 0.5f);
    Rigidbody& rb = Body(ball, false, false);
    rb.mass = p.mass;
    rb.drag = p.drag;
    Steps(world, 1);
    rb.AddForce({p.impulse, 0, 0}, ForceMode::Impulse);
    float v0 = p.impulse / p.mass;
    // Read with no step in between: an impulse must show in the velocity at once, unlike a plain
    // force, which waits for the next step.
    EXPECT_NEAR(rb.velocity().x, v0, 1e-4f);
    const int n = 50;
    Steps(world, n);
    // Drag divides the velocity by (1 + drag * step) once a step. With drag 1 that is 2 / 1.02^50,
    // about 0.743; with drag 5 it is 3 / 1.1^50, about 0.026. One percent of the latter would be
    // too tight for floats, so the tolerance never goes below 0.001.
    double expected = v0 * std::pow(1.0 / (1.0 + p.drag * kStep), n);
    EXPECT_NEAR(rb.velocity().x, expected, std::max(1e-3, expected * 0.01));
    if (p.drag == 0) {
        EXPECT_NEAR(ball.transform().position().x, v0 * n * kStep, 0.01f);
    } else {
        // Checks that drag also shortens the path and does not only lower the final speed: with
        // drag 1 the ball covers about 1.26 of the undamped 2 units, well under the 1.8 allowed.
        EXPECT_LT(ball.transform().position().x, v0 * n * kStep * 0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImpulseDrag,
                         ::testing::Values(DragCase{0, 2, 4}, DragCase{1, 2, 4}, DragCase{5, 1, 3}));

TEST(Rigidbody, ForceActsOverTheNextStepByMass) {
    World world;
    GameObject& ball = Ball(world, "Ball", {0, 10, 0}, 0.5f);
    Rigidbody& rb = Body(ball, false, false);
    rb.mass = 2;
    rb.AddForce({0, 0, 10});  // 5 m/s^2 for one step
    Steps(world, 1);
    // 10 / 2 = 5 for one step of 0.02 gives 0.1. The second step must leave it there; a force that
    // was not cleared would make it 0.2.
    EXPECT_NEAR(rb.velocity().z, 5 * kStep, 1e-4f);
    Steps(world, 1);
    EXPECT_NEAR(rb.velocity().z, 5 * kStep, 1e-4f);  // forces last one step
}

TEST(Rigidbody, VelocitySetOnASleepingBodyTakesEffect) {
    World world;
    Box(world, "Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& crate = Box(world, "Crate", {0, 0.5f, 0}, {1, 1, 1});
    Rigidbody& rb = Body(crate);
    Steps(world, 300);
    // An assertion, not an expectation, because the rest of the test means nothing if the crate is
    // still awake.
    ASSERT_TRUE(rb.IsSleeping());
    rb.SetVelocity({3, 0, 0});
    Steps(world, 1);
    EXPECT_FALSE(rb.IsSleeping());
    // At speed 3 one step covers 0.06. Half of that is enough to pass, which leaves room for
    // friction with the ground, but the crate has to move in the very step that follows the write.
    EXPECT_GT(crate.transform().position().x, 0.03f);
}

TEST(Rigidbody, VelocitySetBeforeTheFirstStepIsKept) {
    World world;
    GameObject& ball = Ball(world, "Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = Body(ball, false, false);
    rb.SetVelocity({0, 0, 2});
    // The getter must return the written value before any step has run, and the steps after it
    // must start from that value: 2 * 50 * 0.02 = 2.
    EXPECT_NEAR(rb.velocity().z, 2, 1e-6f);
    Steps(world, 50);
    EXPECT_NEAR(ball.transform().position().z, 2.0f, 0.01f);
}

TEST(Rigidbody, KinematicBodyFollowsItsObjectAndPushesDynamicOnes) {
    World world;
    GameObject& pusher = Box(world, "Pusher", {-2, 0.5f, 0}, {1, 1, 1});
    Rigidbody& kin = Body(pusher, true);
    GameObject& ball = Ball(world, "Ball", {0, 0.5f, 0}, 0.5f);
    Body(ball, false, false);
    for (int i = 0; i < 50; ++i) {
        // Moving the transform is the only thing that drives the pusher. It goes 0.1 a step, from
        // -2 at i = 0 to 2.9 at i = 49, and the body's velocity is expected to follow from that
        // movement: 0.1 / 0.02 = 5.
        pusher.transform().SetPosition({-2 + i * 0.1f, 0.5f, 0});
        Steps(world, 1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 2.9f, 1e-4f);
    EXPECT_NEAR(kin.velocity().x, 5.0f, 0.2f);
    EXPECT_GT(ball.transform().position().x, 3.0f);  // shoved ahead of the pusher
}

TEST(Rigidbody, TeleportedDynamicBodyStartsFromItsNewPlace) {
    World world;
    GameObject& ball = Ball(world, "Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = Body(ball, false, false);
    rb.SetVelocity({1, 0, 0});
    Steps(world, 10);
    // A jump of a dynamic body changes its place but not its velocity: it goes on at 1 and covers
    // 10 * 0.02 = 0.2 from the new spot. Taking the jump for motion would leave it with a huge
    // speed.
    ball.transform().SetPosition({10, 0, 0});
    Steps(world, 10);
    EXPECT_NEAR(ball.transform().position().x, 10.2f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

TEST(Rigidbody, FreezeRotationKeepsTheObjectUpright) {
    World world;
    // The ramp is tilted by 20 degrees, so a crate free to turn would settle flat against it; the
    // frozen one has to keep its identity rotation while it touches the slope.
    Box(world, "Ramp", {0, -0.5f, 0}, {20, 1, 20}).transform().SetEulerAngles({0, 0, 20});
    GameObject& crate = Box(world, "Crate", {0, 2, 0}, {1, 1, 1});
    Body(crate).freezeRotation = true;
    Steps(world, 100);
    EXPECT_NEAR(Quat::Angle(crate.transform().rotation(), Quat::identity()), 0.0f, 0.01f);
}

TEST(Rigidbody, SolidBodiesCollideAndTriggerBodiesPassThrough) {
    World world;
    Box(world, "Wall", {3, 0, 0}, {1, 4, 4});
    // The two balls fly side by side at z = 1 and z = -1, too far apart to touch each other, and
    // both meet the wall, which spans z from -2 to 2. Its near face is at x = 2.5, so the solid
    // ball is stopped around 2.1, while the trigger ball covers the full 5.
    GameObject& solid = Ball(world, "Solid", {0, 0, 1}, 0.4f);
    Body(solid, false, false).SetVelocity({5, 0, 0});
    GameObject& ghost = Ball(world, "Ghost", {0, 0, -1}, 0.4f, true);
    Body(ghost, false, false).SetVelocity({5, 0, 0});
    Steps(world, 50);
    EXPECT_LT(solid.transform().position().x, 2.6f);
    EXPECT_NEAR(ghost.transform().position().x, 5.0f, 0.01f);
}

TEST(Rigidbody, IgnoredLayersDoNotCollide) {
    World world;
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, since the setting belongs to the pair and not to an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    GameObject& wall = Box(world, "Wall", {3, 0, 0}, {1, 4, 4});
    wall.SetLayer(9);
    GameObject& ball = Ball(world, "Ball", {0, 0, 0}, 0.4f);
    ball.SetLayer(8);
    Body(ball, false, false).SetVelocity({5, 0, 0});
    Steps(world, 50);
    EXPECT_NEAR(ball.transform().position().x, 5.0f, 0.01f);
}

TEST(CharacterJoint, HoldsAHangingBodyAndFollowsItsHolder) {
    World world;
    GameObject& holder = world.CreateObject("Holder");
    holder.transform().SetPosition({0, 5, 0});
    Rigidbody& holderBody = Body(holder, true);
    GameObject& target = Ball(world, "Target", {0, 4, 0}, 0.3f);
    Body(target);
    auto* joint = target.AddComponent<CharacterJoint>();
    // The anchor is in the target's own space: 1 above its centre at y = 4 is y = 5, the holder's
    // position. The joint therefore starts without strain, and the distance of 1 is what the later
    // checks expect to be kept.
    joint->anchor = {0, 1, 0};
    joint->axis = {0, 1, 0};
    joint->connectedBody = &holderBody;
    Steps(world, 100);
    EXPECT_TRUE(joint->connected());
    EXPECT_NEAR(Distance(target.transform().position(), holder.transform().position()), 1.0f, 0.05f);
    EXPECT_NEAR(target.transform().position().y, 4.0f, 0.05f);
    for (int i = 0; i < 100; ++i) {
        holder.transform().SetPosition({i * 0.02f, 5, 0});
        Steps(world, 1);
    }
    // The holder stops at x = 1.98; these steps let the swing it caused die down before the
    // position is compared.
    Steps(world, 200);
    EXPECT_NEAR(target.transform().position().x, 2.0f, 0.1f);
    EXPECT_NEAR(Distance(target.transform().position(), holder.transform().position()), 1.0f, 0.05f);

    // A null body does not release the joint but ties it to the world, so it still counts as
    // connected. Only disabling the joint lets the target go.
    joint->connectedBody = nullptr;  // now held to the world where it hangs
    Steps(world, 50);
    EXPECT_TRUE(joint->connected());
    joint->SetEnabled(false);
    Steps(world, 50);
    EXPECT_FALSE(joint->connected());
    EXPECT_LT(target.transform().position().y, 0.0f);  // let go: it falls
}

// The physics looks at a joint again only when it or its bodies change: each such change shows at
// the next step, and a holder that moves wakes what hangs on it.
TEST(CharacterJoint, EveryChangeToItsBodiesShowsAtTheNextStep) {
    World world;
    GameObject& holder = world.CreateObject("Holder");
    holder.transform().SetPosition({0, 5, 0});
    Rigidbody& holderBody = Body(holder, true);
    GameObject& spare = world.CreateObject("Spare");
    spare.transform().SetPosition({0, 6, 0});
    Rigidbody& spareBody = Body(spare, true);
    spareBody.SetEnabled(false);
    GameObject& target = Ball(world, "Target", {0, 4, 0}, 0.3f);
    Rigidbody& targetBody = Body(target);
    auto* joint = target.AddComponent<CharacterJoint>();
    joint->anchor = {0, 1, 0};
    joint->connectedBody = &holderBody;
    Steps(world, 1);
    ASSERT_TRUE(joint->connected());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool connected;
    };
    // The cases share one scene and run in order, each starting from what the one before left.
    // Enabling the spare body connects the joint only because the first case pointed the joint at
    // it, so adding or moving a case can change the results of those after it. A connected body
    // that is disabled leaves the joint unconnected; it is not treated like a null one.
    const std::vector<Case> cases = {
        {"connected to a disabled body", [&] { joint->connectedBody = &spareBody; }, false},
        {"that body enabled", [&] { spareBody.SetEnabled(true); }, true},
        {"back to the holder", [&] { joint->connectedBody = &holderBody; }, true},
        {"the holder's body disabled", [&] { holderBody.SetEnabled(false); }, false},
        {"the holder's body enabled", [&] { holderBody.SetEnabled(true); }, true},
        {"its own body disabled", [&] { targetBody.SetEnabled(false); }, false},
        {"its own body enabled", [&] { targetBody.SetEnabled(true); }, true},
        {"the joint disabled", [&] { joint->SetEnabled(false); }, false},
        {"the joint enabled", [&] { joint->SetEnabled(true); }, true},
    };
    for (const Case& c : cases) {
        c.change();
        Steps(world, 1);
        EXPECT_EQ(joint->connected(), c.connected) << c.what;
    }
    Steps(world, 300);
    ASSERT_TRUE(targetBody.IsSleeping());
    // Only the holder's transform is touched, so the sleeping target can wake only through the
    // joint.
    holder.transform().SetPosition({0.5f, 5, 0});
    Steps(world, 1);
    EXPECT_FALSE(targetBody.IsSleeping());
}

TEST(CharacterJoint, SwingLimitStopsTheBodyAtTheCone) {
    World world;
    GameObject& holder = world.CreateObject("Holder");
    holder.transform().SetPosition({0, 5, 0});
    Rigidbody& holderBody = Body(holder, true);
    // Sideways from the holder, with the twist axis pointing back to it: gravity swings it down
    // until the cone (30 degrees from horizontal) holds it.
    GameObject& target = Ball(world, "Target", {1, 5, 0}, 0.2f);
    // Damps the swing so that the body has settled at the limit when the angle is measured.
    Body(target).angularDrag = 2;
    auto* joint = target.AddComponent<CharacterJoint>();
    joint->anchor = {-1, 0, 0};
    joint->axis = {-1, 0, 0};
    joint->swingLimit = 30;
    joint->connectedBody = &holderBody;
    Steps(world, 200);
    Vec3 d = (target.transform().position() - holder.transform().position()).normalized();
    // For a unit direction, asin(-y) is the angle below the horizontal: y = -0.5 gives 30 degrees.
    // Without the limit the target would hang straight down, near 90.
    float below = std::asin(-d.y) * kRad2Deg;
    EXPECT_GT(below, 20.0f);
    EXPECT_LT(below, 40.0f);
}

// Pairs that must not respond never push a body, whether the solver works island by island (a
// body asleep somewhere) or is handed every contact at once (every body awake): a scene with
// triggers in the way ends exactly as the same scene without them, and the triggers did meet
// the bodies.
struct NoResponseCase {
    const char* name;
    // Adds a crate far from everything else, which nothing disturbs, so that it can fall asleep
    // while the others keep moving.
    bool sleeperElsewhere;
};

class NoResponsePairs : public ::testing::TestWithParam<NoResponseCase> {};

TEST_P(NoResponsePairs, NeverPushABody) {
    // Builds the scene anew on each call, so that two runs differ only in the triggers. It returns
    // the final positions of walker and ball, and the contact count through the reference.
    auto run = [](bool withTriggers, bool sleeper, int& contacts) {
        World world;
        Box(world, "Ground", {0, -0.5f, 0}, {40, 1, 40});
        if (sleeper) Body(Box(world, "Crate", {15, 0.5f, 15}, {1, 1, 1}));
        GameObject& walker = Box(world, "Walker", {-4, 0.5f, 0}, {1, 1, 1});
        Rigidbody& walkerBody = Body(walker);
        walkerBody.freezeRotation = true;
        GameObject& ball = Ball(world, "Ball", {0, 0.5f, 3}, 0.5f);  // rolls slowly through its halo
        Body(ball);
        std::vector<GameObject*> triggers;
        if (withTriggers) {
            // A zone across the walker's way, one around the resting ball, and a moving body
            // that is all trigger sweeping through both.
            triggers.push_back(&Box(world, "Zone", {0, 0.5f, 0}, {2, 2, 2}, true));
            triggers.push_back(&Ball(world, "Halo", {0, 0.5f, 3}, 1.0f, true));
            GameObject& sweeper = Box(world, "Sweeper", {0, 0.5f, -4}, {1.5f, 1.5f, 1.5f}, true);
            Body(sweeper, false, false).SetVelocity({0, 0, 2});
            triggers.push_back(&sweeper);
        }
        auto* log = walker.AddComponent<ContactLog>();
        auto* ballLog = ball.AddComponent<ContactLog>();
        Rigidbody& ballBody = *ball.GetComponent<Rigidbody>();
        for (int i = 0; i < 150; ++i) {
            // Set again every frame so that friction cannot slow the two down or let them sleep; y
            // is kept so that gravity and the ground still act. In 150 frames, 3 seconds, the
            // walker goes from x = -4 to about 2, right through the zone, and crosses the sweeper
            // near the origin.
            walkerBody.SetVelocity({2, walkerBody.velocity().y, 0});
            ballBody.SetVelocity({0, ballBody.velocity().y, -0.5f});
            world.Frame(kStep);
        }
        contacts = log->CountPrefix("Enter:") + ballLog->CountPrefix("Enter:");
        return std::pair{walker.transform().position(), ball.transform().position()};
    };
    const bool sleeper = GetParam().sleeperElsewhere;
    int plainContacts = 0, triggerContacts = 0;
    auto plain = run(false, sleeper, plainContacts);
    auto withTriggers = run(true, sleeper, triggerContacts);
    // Compared exactly, without a tolerance: even a tiny push, or a change in how the real
    // contacts are solved, must fail the test.
    EXPECT_EQ(plain.first, withTriggers.first);
    EXPECT_EQ(plain.second, withTriggers.second);
    // Both bodies stand on the ground in this run and zero is still expected, so the count covers
    // trigger meetings and not solid contacts.
    EXPECT_EQ(plainContacts, 0);
    EXPECT_GE(triggerContacts,
              4);  // the walker met the zone and the sweeper, the ball the halo and the sweeper
}

// The last argument names the tests after their case. GoogleTest needs such names to be unique and
// made of letters, digits or underscores, so a new case's name must not contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, NoResponsePairs,
                         ::testing::Values(NoResponseCase{"EveryBodyAwake", false},
                                           NoResponseCase{"OneBodyAsleep", true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace host
