/*
 * Casts single rays along simple scenes of boxes and balls and checks which collider answers and
 * at what distance. Each scene puts its colliders on the z axis, apart from the ground probe, so
 * an expected distance is the centre's coordinate minus the half depth or radius, less the ray's
 * start. The queries take no world argument, and each test keeps just one World alive at a time.
 * The later tests cast once, change something and cast again with no frame or step in between, so
 * a stale collider shows up as a wrong distance or a wrong hit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "PhysicsTestUtil.h"
#include "host/physics/Physics.h"

namespace host {
namespace {

using namespace host::testing;

// Along +z from the origin the ray meets the trigger zone at z 1.5 to 2.5 (layer 5), the near box
// at 4 to 6 (layer 3) and the far ball at 9 to 11 (layer 5). The zone comes first and shares the
// ball's layer, so a query that wrongly counted triggers would fail both by distance and by
// object.
class Raycast : public ::testing::Test {
protected:
    World world;
    GameObject* near_ = nullptr;
    GameObject* far_ = nullptr;
    GameObject* zone_ = nullptr;
    // GoogleTest builds a new fixture for each test, so a test may move or disable these objects
    // without affecting the next. The pointers refer to objects made in `world` and are not freed
    // here.
    void SetUp() override {
        near_ = &Box(world, "Near", {0, 0, 5}, {2, 2, 2});
        near_->SetLayer(3);
        far_ = &Ball(world, "Far", {0, 0, 10}, 1.0f);
        far_->SetLayer(5);
        zone_ = &Box(world, "Zone", {0, 0, 2}, {2, 2, 1}, true);
        zone_->SetLayer(5);
    }
};

TEST_F(Raycast, HitsTheFirstColliderOfTheMask) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, near_);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_TRUE(ApproxEqual(hit.point, {0, 0, 4}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(hit.normal, {0, 0, -1}, 1e-3f));

    // Layer 5 leaves out the near box, and the zone on that layer is passed over as a trigger, so
    // the ball answers at 10 - 1 = 9.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, LayerBit(5)));
    EXPECT_EQ(hit.gameObject, far_);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_EQ(hit.collider, far_->GetComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr);

    // Two ways to miss: a mask that none of the objects is on, and a ray pointing away from all of
    // them.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, LayerBit(7)));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

TEST_F(Raycast, LengthLimitsTheRay) {
    // The box's near face is at 5 - 1 = 4, so 3.9 stops just short of it and 4.1 just reaches it.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.1f));
}

TEST_F(Raycast, TriggersOnlyWhenAsked) {
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, kAllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.gameObject, zone_);
    // The zone is 1 deep around z = 2, so its near face is at 2 - 0.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(Raycast, SeesMovedAndSwitchedObjectsAtOnce) {
    near_->transform().SetPosition({0, 0, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    // With the box off, the ball behind it must answer; with the ball inactive too, only the
    // trigger zone is left, and the default query does not report it.
    near_->GetComponent<Collider>()->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, far_);
    far_->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

// After a first sync, each kind of change to a collider or above it shows in the next query: the
// sync passes over colliders that did not change, and must not pass over these.
TEST(RaycastAfterChanges, EveryChangeToAColliderOrItsParentsShowsInTheNextQuery) {
    struct Case {
        const char* what;
        std::function<void(GameObject& holder, GameObject& box)> change;
        float distance;  // to the first hit along +z from the origin; < 0: no hit
    };
    // The untouched box spans z 4 to 6 under a holder at the origin. Casts use the mask of layer
    // 0, so moving the box to layer 4 counts as a miss, as does turning it into a trigger.
    const std::vector<Case> cases = {
        {"nothing", [](GameObject&, GameObject&) {}, 4},
        {"parent moved",
         [](GameObject& h, GameObject&) {
             h.transform().SetLocalPosition({0, 0, 2});
         },
         6},
        {"parent scaled",
         [](GameObject& h, GameObject&) {
             // Scaling the holder moves the box as well as growing it: its centre goes from 5 to
             // 10 and its half depth from 1 to 2, which gives 8.
             h.transform().SetLocalScale({2, 2, 2});
         },
         8},
        {"grown",
         [](GameObject&, GameObject& b) {
             // Size is the full extent: a depth of 4 reaches 2 to each side of the centre, so the
             // face is at 5 - 2 = 3.
             b.GetComponent<BoxCollider>()->size = {2, 2, 4};
         },
         3},
        {"centre moved",
         [](GameObject&, GameObject& b) {
             b.GetComponent<BoxCollider>()->center = {0, 0, -1};
         },
         3},
        {"made a trigger",
         [](GameObject&, GameObject& b) { b.GetComponent<BoxCollider>()->isTrigger = true; }, -1},
        {"layer changed", [](GameObject&, GameObject& b) { b.SetLayer(4); }, -1},
        {"reparented", [](GameObject&, GameObject& b) { b.transform().SetParent(nullptr, false); }, 4},
        {"parent given a body that moves it",
         [](GameObject& h, GameObject&) {
             // Adding the body changes what carries the box, and the move comes on top: 5 + 1 - 1
             // = 5.
             auto* rb = h.AddComponent<Rigidbody>();
             rb->isKinematic = true;
             h.transform().SetLocalPosition({0, 0, 1});
         },
         5},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps one change from leaking into the next.
        World world;
        GameObject& holder = world.CreateObject("Holder");
        GameObject& box = Box(world, "Box", {0, 0, 5}, {2, 2, 2});
        box.transform().SetParent(&holder.transform());
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerBit(0))) << c.what;  // first sync
        world.Frame(1.0f / 60);
        c.change(holder, box);
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerBit(0));
        if (c.distance < 0) {
            EXPECT_FALSE(found) << c.what;
        } else {
            ASSERT_TRUE(found) << c.what;
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        }
    }
}

TEST_F(Raycast, DownwardProbeFindsTheGroundUnderARotatedPlayer) {
    GameObject& ground = Box(world, "Ground", {0, -0.5f, 0}, {50, 1, 50});
    ground.SetLayer(9);
    GameObject& player = Ball(world, "Player", {3, 1, 3}, 0.5f);
    player.transform().SetEulerAngles({0, 70, 0});
    // Turning about the y axis leaves the up vector as it is, so the probe still points straight
    // down.
    Vec3 down = -player.transform().up();
    RaycastHit hit;
    // The ray starts at y = 1 + 3 = 4 and the ground's top is at -0.5 + 0.5 = 0, hence 4. The
    // player's own ball lies in the way, its top at 1.5, and the layer mask is what keeps it out.
    ASSERT_TRUE(Physics::Raycast(player.transform().position() + Vec3{0, 3, 0}, down, hit, Physics::kInfinity,
                                 LayerBit(9)));
    EXPECT_EQ(hit.gameObject, &ground);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
}

}  // namespace
}  // namespace host

namespace host {
namespace {

TEST(RaycastFromInside, StartingInsideAColliderDoesNotHitIt) {
    World world;
    using namespace host::testing;
    Box(world, "Box", {0, 0, 0}, {2, 2, 2});
    GameObject& ball = Ball(world, "Ball", {0, 0, 6}, 1);
    // From the origin the ray leaves the box without hitting it and meets the ball at z = 5. From
    // 5.5 it starts inside the ball, which spans 5 to 7, with the box behind it, so nothing is
    // left to hit.
    for (Vec3 from : {Vec3{0, 0, 0}, Vec3{0, 0, 5.5f}}) {
        RaycastHit hit;
        bool any = Physics::Raycast(from, {0, 0, 1}, hit, 20);
        if (from.z < 1) {
            ASSERT_TRUE(any);
            EXPECT_EQ(hit.gameObject, &ball);
        } else {
            // The message is evaluated only when the expectation fails, which is when there was a
            // hit to name.
            EXPECT_FALSE(any) << "hit " << hit.gameObject->name();
        }
    }
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// A body of several parts: each part is hit as itself, on its own layer, where its body is now.
TEST(RaycastParts, EachColliderOfABodyAnswersOnItsOwnLayer) {
    using namespace host::testing;
    World world;
    GameObject& robot = world.CreateObject("Robot");
    robot.transform().SetPosition({0, 0, 5});
    Rigidbody& rb = Body(robot, false, false);
    GameObject& shield = Box(world, "Shield", {0, 0, 4}, {2, 2, 0.2f});
    // SetParent without its second argument keeps the world placement: the shield stays at z = 4,
    // one unit in front of the robot. The distances below rely on this for all three parts.
    shield.transform().SetParent(&robot.transform());
    shield.SetLayer(4);
    GameObject& core = Ball(world, "Core", {0, 0, 6}, 0.5f);
    core.transform().SetParent(&robot.transform());
    core.SetLayer(6);
    GameObject& sensor = Ball(world, "Sensor", {0, 0, 5}, 0.3f, true);
    sensor.transform().SetParent(&robot.transform());
    sensor.SetLayer(6);
    Steps(world, 1);

    struct Case {
        LayerMask mask;
        QueryTriggers triggers;
        GameObject* expected;
        float distance;
    };
    // Near surfaces: shield 4 - 0.1 = 3.9, core 6 - 0.5 = 5.5, sensor 5 - 0.3 = 4.7. The sensor
    // shares the core's layer and lies in front of it, so the trigger setting alone decides
    // between the two.
    for (const Case& c : {Case{kAllLayers, QueryTriggers::Ignore, &shield, 3.9f},
                          Case{LayerBit(6), QueryTriggers::Ignore, &core, 5.5f},
                          Case{LayerBit(6), QueryTriggers::Collide, &sensor, 4.7f}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask, c.triggers));
        EXPECT_EQ(hit.gameObject, c.expected) << hit.gameObject->name();
        EXPECT_EQ(hit.rigidbody, &rb);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
    // No step follows the move, yet the core must answer from its new place: one unit beyond the
    // robot it is at 8, and 8 - 0.5 = 7.5.
    robot.transform().SetPosition({0, 0, 7});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, LayerBit(6)));
    EXPECT_EQ(hit.gameObject, &core);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, LayerBit(9)));
}

}  // namespace
}  // namespace host

namespace host {
namespace {

// Reads plain values only (no references), as the console does for a number or a vector.
class PlainValues : public FieldReader {
public:
    Ref<GameObject> ObjectRef(const Json&) override { return {}; }
    Ref<Component> ComponentRef(const Json&, bool (*)(const Component*), std::string_view) override {
        return {};
    }
};

void WriteField(Component& c, std::string_view name, const Json& value) {
    void* self = nullptr;
    // Find also hands back, through `self`, the address that the field's read function has to
    // write to.
    const Field* f = c.type().fields->Find(name, &c, &self);
    // A fatal assertion returns from this helper only; the calling test carries on and is marked
    // as failed.
    ASSERT_NE(f, nullptr) << name;
    PlainValues reader;
    f->read(self, value, reader);
}

// A ray cast syncs only the colliders that changed since the last sync: every kind of change to a
// collider's settings, made right after a ray cast (nothing runs in between), shows in the next one.
// Each case ends up with the first hit along +z at `distance` (< 0: none).
TEST(RaycastAfterSettings, EveryChangedSettingShowsInTheVeryNextRayCast) {
    using namespace host::testing;
    struct Case {
        const char* what;
        std::function<void(GameObject& box, GameObject& ball)> change;
        float distance;
    };
    auto boxOf = [](GameObject& o) { return o.GetComponent<BoxCollider>(); };
    auto ballOf = [](GameObject& o) { return o.GetComponent<SphereCollider>(); };
    // Two distances recur: 4 is the untouched box's face, and 9 is the ball's front (10 - 1),
    // which answers whenever the box drops out of the query.
    const std::vector<Case> cases = {
        {"nothing", [](GameObject&, GameObject&) {}, 4},
        {"box grown",
         [&](GameObject& b, GameObject&) {
             boxOf(b)->size = {2, 2, 6};
         },
         2},
        {"box centre moved",
         [&](GameObject& b, GameObject&) {
             boxOf(b)->center = {0, 0, 2};
         },
         6},
        {"box made a trigger", [&](GameObject& b, GameObject&) { boxOf(b)->isTrigger = true; }, 9},
        {"box disabled", [&](GameObject& b, GameObject&) { boxOf(b)->SetEnabled(false); }, 9},
        {"box on a layer outside the mask", [](GameObject& b, GameObject&) { b.SetLayer(4); }, 9},
        {"ball grown while the box is off",
         [&](GameObject& b, GameObject& ball) {
             // The ball is hidden behind the box, so the box has to go before a change to the ball
             // can show: 10 - 3 = 7.
             boxOf(b)->SetEnabled(false);
             ballOf(ball)->radius = 3;
         },
         7},
        {"ball trigger made solid while the box is off",
         [&](GameObject& b, GameObject& ball) {
             boxOf(b)->SetEnabled(false);
             ballOf(ball)->isTrigger = true;
             // This cast makes the sync see the ball as a trigger. Without it the two writes would
             // cancel out before any query, and the change back to solid would go untested.
             EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerBit(0)));
             ballOf(ball)->isTrigger = false;
         },
         9},
        {"box grown through its field table",
         [&](GameObject& b, GameObject&) {
             WriteField(*boxOf(b), "size", Json::array({2, 2, 6}));
         },
         2},
        {"box made a trigger through its field table",
         [&](GameObject& b, GameObject&) { WriteField(*boxOf(b), "isTrigger", true); }, 9},
        {"ball grown through its field table",
         [&](GameObject& b, GameObject& ball) {
             boxOf(b)->SetEnabled(false);
             WriteField(*ballOf(ball), "radius", 3.0f);
         },
         7},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& box = Box(world, "Box", {0, 0, 5}, {2, 2, 2});
        GameObject& ball = Ball(world, "Ball", {0, 0, 10}, 1);
        world.Frame(1.0f / 60);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerBit(0))) << c.what;
        ASSERT_NEAR(hit.distance, 4, 1e-3f) << c.what;
        c.change(box, ball);
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerBit(0));
        if (c.distance < 0) {
            EXPECT_FALSE(found) << c.what;
        } else {
            ASSERT_TRUE(found) << c.what;
            EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        }
    }
}

// The same holds for a collider that a body carries: its parts and the body's own settings.
TEST(RaycastAfterSettings, AChangedPartOfABodyShowsInTheVeryNextRayCast) {
    using namespace host::testing;
    // One world is carried through the whole test, so each expected distance includes the changes
    // made before it.
    World world;
    GameObject& robot = world.CreateObject("Robot");
    robot.transform().SetPosition({0, 0, 5});
    Body(robot, true, false);
    GameObject& part = Box(world, "Part", {0, 0, 5}, {2, 2, 2});
    part.transform().SetParent(&robot.transform());
    world.Frame(1.0f / 60);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 4, 1e-3f);
    part.GetComponent<BoxCollider>()->size = {2, 2, 4};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    // The part sat at its body's origin; now its centre is at 5 + 2 = 7, and with the half depth
    // of 2 set above its face is at 5.
    part.transform().SetLocalPosition({0, 0, 2});  // moves within its body
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    robot.GetComponent<Rigidbody>()->isKinematic = false;  // dynamic now, still where it is
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    // This is the only collider in the world, so once it is a trigger the ray finds nothing.
    part.GetComponent<BoxCollider>()->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
}

}  // namespace
}  // namespace host
