#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestUtil.h"
#include "host/physics/PhysicsScene.h"

namespace host {
namespace {

using namespace host::testing;

enum class Mover { Dynamic, Kinematic, NoBody };

// One row of the crossing table. `reports` holds for both sides at once: either zone and mover
// both hear the full sequence or neither hears anything.
struct PassCase {
    const char* name;
    Mover mover;
    bool moverTrigger;
    bool zoneTrigger;
    bool zoneKinematicBody;  // the zone has a kinematic body of its own
    bool reports;
};

class PassThrough : public ::testing::TestWithParam<PassCase> {};

// A mover crosses a 2 m zone at 5 m/s along x, from x = -5 to x = 5.
TEST_P(PassThrough, EnterStayExitOrderAndCounts) {
    const PassCase p = GetParam();
    World world;
    GameObject& zone = Box(world, "Zone", {0, 0, 0}, {2, 2, 2}, p.zoneTrigger);
    if (p.zoneKinematicBody) Body(zone, true);
    auto* zoneLog = zone.AddComponent<ContactLog>();
    GameObject& mover = Ball(world, "Mover", {-5, 0, 0}, 0.5f, p.moverTrigger);
    auto* moverLog = mover.AddComponent<ContactLog>();
    Rigidbody* rb = nullptr;
    // Gravity is off so that a dynamic mover stays on the x axis; `rb` remains null for a mover
    // without a body.
    if (p.mover != Mover::NoBody) rb = &Body(mover, p.mover == Mover::Kinematic, false);
    if (p.mover == Mover::Dynamic) rb->SetVelocity({5, 0, 0});
    for (int i = 1; i <= 100; ++i) {
        // Movers that are not dynamic are placed by hand at 0.1 m per step, which at 0.02 s a step
        // equals the 5 m/s of the dynamic one. After 100 steps, or 2 s, both kinds have covered 10
        // m.
        if (p.mover != Mover::Dynamic) mover.transform().SetPosition({-5 + i * 0.1f, 0, 0});
        Steps(world, 1);
    }
    // In these cases nothing may block the mover. Had it been stopped, the counts below would say
    // nothing about the crossing.
    ASSERT_NEAR(mover.transform().position().x, 5.0f, 0.02f) << "the mover was stopped";
    for (ContactLog* log : {zoneLog, moverLog}) {
        const std::string other = log == zoneLog ? "Mover" : "Zone";
        if (!p.reports) {
            EXPECT_TRUE(log->events.empty());
            continue;
        }
        // Stops the test here on a short log, because front() and back() need a non-empty vector.
        ASSERT_GE(log->events.size(), 3u);
        EXPECT_EQ(log->events.front(), "Enter:" + other);
        EXPECT_EQ(log->events.back(), "Exit:" + other);
        EXPECT_EQ(log->Count("Enter:" + other), 1);
        EXPECT_EQ(log->Count("Exit:" + other), 1);
        // Overlap lasts while |x| < 1.5: 0.6 s, about 30 steps, the first being the enter.
        EXPECT_NEAR(log->Count("Stay:" + other), 29, 2);
    }
}

// The rows pin down two conditions for a report: at least one side is a trigger, and at least one
// side has a body. The bodiless mover is therefore heard once the zone has a kinematic body, and
// two solids stay silent although one of them has a body.
INSTANTIATE_TEST_SUITE_P(
    Table, PassThrough,
    ::testing::Values(PassCase{"DynamicSolidThroughTrigger", Mover::Dynamic, false, true, false, true},
                      PassCase{"KinematicSolidThroughTrigger", Mover::Kinematic, false, true, false, true},
                      PassCase{"BodilessSolidThroughTrigger", Mover::NoBody, false, true, false, false},
                      PassCase{"BodilessSolidThroughKinematicTrigger", Mover::NoBody, false, true, true,
                               true},
                      PassCase{"DynamicTriggerThroughSolid", Mover::Dynamic, true, false, false, true},
                      PassCase{"KinematicTriggerThroughTrigger", Mover::Kinematic, true, true, false, true},
                      PassCase{"KinematicSolidThroughSolid", Mover::Kinematic, false, false, false, false}),
    [](const auto& param) { return std::string(param.param.name); });

// The zone's corner in the xy plane is at (1, 1). From (1.5, 1.5) it is 0.71 away, more than the
// radius of 0.6, yet the ball's bounding box starts at 0.9 and cuts into the zone. A test by
// bounding boxes alone would report an enter here.
TEST(Contacts, OverlapIsExactNotByBoundingBox) {
    World world;
    // A sphere near a box's corner: their boxes overlap, the volumes do not.
    GameObject& zone = Box(world, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = zone.AddComponent<ContactLog>();
    GameObject& ball = Ball(world, "Ball", {1.5f, 1.5f, 0}, 0.6f);
    Body(ball, true);
    Steps(world, 3);
    EXPECT_TRUE(log->events.empty());
    ball.transform().SetPosition({1.3f, 1.3f, 0});  // 0.42 from the corner: inside now
    Steps(world, 1);
    EXPECT_EQ(log->events, std::vector<std::string>{"Enter:Ball"});
}

// The stay order must follow when each overlap began, not when the zones were created. Early spans
// x from -3 to -1 and Late from -1 to 1, so the mover, 0.5 to each side, meets Early in step 1 and
// Late around step 16. It leaves Early around step 25.
TEST(Contacts, StaysComeInTheOrderTheContactsBegan) {
    World world;
    GameObject& mover = Box(world, "Mover", {-3, 0, 0}, {1, 1, 1});
    Body(mover, true);
    auto* log = mover.AddComponent<ContactLog>();
    Box(world, "Late", {0, 0, 0}, {2, 2, 2}, true);  // made first, entered second
    Box(world, "Early", {-2, 0, 0}, {2, 2, 2}, true);
    int bothSteps = 0;
    for (int i = 1; i <= 30; ++i) {
        mover.transform().SetPosition({-3 + i * 0.1f, 0, 0});
        // Emptied before each step so that the positions found below compare the stays of a single
        // step.
        log->events.clear();
        Steps(world, 1);
        if (i == 1) {
            EXPECT_EQ(log->events, std::vector<std::string>{"Enter:Early"});
        }
        auto early = std::find(log->events.begin(), log->events.end(), "Stay:Early");
        auto late = std::find(log->events.begin(), log->events.end(), "Stay:Late");
        if (early != log->events.end() && late != log->events.end()) {
            ++bothSteps;
            EXPECT_LT(early - log->events.begin(), late - log->events.begin()) << "step " << i;
        }
    }
    // Guards against a hollow pass: without steps in which both stays occur, the order check above
    // would never run. About nine such steps are expected.
    EXPECT_GT(bothSteps, 3);
}

// The root has a body but no collider, so its enter can come only through the child's collider.
// The object holding the collider hears the same contact, and each of them hears it once.
TEST(Contacts, ChildColliderContactsReachTheBodyObjectToo) {
    World world;
    Box(world, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& root = world.CreateObject("Robot");
    root.transform().SetPosition({-5, 0, 0});
    Body(root, true);
    auto* rootLog = root.AddComponent<ContactLog>();
    GameObject& part = world.CreateObject("Part", &root);
    part.AddComponent<SphereCollider>();
    auto* partLog = part.AddComponent<ContactLog>();
    // Moving the root carries the part along into the zone before the first step.
    root.transform().SetPosition({0, 0, 0});
    Steps(world, 1);
    EXPECT_EQ(partLog->events, std::vector<std::string>{"Enter:Zone"});
    EXPECT_EQ(rootLog->events, std::vector<std::string>{"Enter:Zone"});
}

enum class Leave { DisableTriggerCollider, DisableMoverCollider, DeactivateMover, DestroyMover, DestroyZone };

// One row of the leaving table: how the overlap is ended, and which side should still hear its
// exit.
struct LeaveCase {
    const char* name;
    Leave how;
    bool zoneHearsExit;
    bool moverHearsExit;
};

class LeavingWhileInside : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingWhileInside, ExitGoesToTheSidesThatStillLive) {
    const LeaveCase p = GetParam();
    World world;
    GameObject& zone = Box(world, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneLog = zone.AddComponent<ContactLog>();
    GameObject& mover = Ball(world, "Mover", {0, 0, 0}, 0.5f);
    Body(mover, true);
    auto* moverLog = mover.AddComponent<ContactLog>();
    Steps(world, 3);
    ASSERT_EQ(zoneLog->Count("Enter:Mover"), 1);
    ASSERT_EQ(moverLog->Count("Enter:Zone"), 1);
    // Either object may be destroyed below, so the logs are reached through references that can be
    // asked whether their target still lives.
    Ref<ContactLog> zoneRef(zoneLog), moverRef(moverLog);
    std::vector<std::string> zoneEvents, moverEvents;
    // Exits may come at once or at the end of the frame: mark where the leaving starts.
    zoneLog->events.push_back("|");
    moverLog->events.push_back("|");
    switch (p.how) {
        case Leave::DisableTriggerCollider:
            zone.GetComponent<Collider>()->SetEnabled(false);
            break;
        case Leave::DisableMoverCollider:
            mover.GetComponent<Collider>()->SetEnabled(false);
            break;
        case Leave::DeactivateMover:
            mover.SetActive(false);
            break;
        case Leave::DestroyMover:
            world.Destroy(mover);
            break;
        case Leave::DestroyZone:
            world.Destroy(zone);
            break;
    }
    // Returns what came after the "|" mark, without stays, since a last stay may or may not
    // precede the exit. For example, Enter, Stay, |, Stay, Exit gives just Exit. The mark itself
    // is left out because `after` is set once the entry has been tested.
    auto tail = [](const std::vector<std::string>& ev) {
        std::vector<std::string> out;
        bool after = false;
        for (auto& e : ev) {
            if (after && e.rfind("Stay", 0) != 0) out.push_back(e);
            if (e == "|") after = true;
        }
        return out;
    };
    // One frame is run before reading, so that an exit delivered late is in the log too.
    world.Frame(kStep);
    if (ContactLog* z = zoneRef.Get()) zoneEvents = tail(z->events);
    if (ContactLog* m = moverRef.Get()) moverEvents = tail(m->events);
    if (p.how == Leave::DestroyZone) {
        EXPECT_FALSE(zoneRef.alive());
    } else {
        EXPECT_EQ(zoneEvents,
                  p.zoneHearsExit ? std::vector<std::string>{"Exit:Mover"} : std::vector<std::string>{});
    }
    if (p.how == Leave::DestroyMover) {
        EXPECT_FALSE(moverRef.alive());
    } else if (p.how != Leave::DeactivateMover) {
        EXPECT_EQ(moverEvents,
                  p.moverHearsExit ? std::vector<std::string>{"Exit:Zone"} : std::vector<std::string>{});
    } else {
        EXPECT_EQ(moverEvents, std::vector<std::string>{});
    }
    // The single enter counted afterwards is the one from before the leaving.
    Steps(world, 3);  // no contact comes back while the leaver is out
    if (ContactLog* z = zoneRef.Get()) {
        EXPECT_EQ(z->Count("Enter:Mover"), 1);
    }
}

// Disabling a collider leaves its object active, so both sides hear the exit. Deactivating or
// destroying an object silences that side, while the other still hears it.
INSTANTIATE_TEST_SUITE_P(
    Table, LeavingWhileInside,
    ::testing::Values(LeaveCase{"DisableTriggerCollider", Leave::DisableTriggerCollider, true, true},
                      LeaveCase{"DisableMoverCollider", Leave::DisableMoverCollider, true, true},
                      LeaveCase{"DeactivateMover", Leave::DeactivateMover, true, false},
                      LeaveCase{"DestroyMover", Leave::DestroyMover, true, false},
                      LeaveCase{"DestroyZone", Leave::DestroyZone, false, true}),
    [](const auto& param) { return std::string(param.param.name); });

// Records into a shared list, so that what destroyed objects heard can still be read.
class SharedLog : public Component {
public:
    // Not owned. It must be set before the first contact, because the hooks use it unchecked.
    std::vector<std::string>* out = nullptr;
    std::string who;
    void OnZoneEnter(Collider& o) override { out->push_back(who + " Enter:" + o.gameObject().name()); }
    void OnZoneExit(Collider& o) override { out->push_back(who + " Exit:" + o.gameObject().name()); }
};

// Both recorders write to one list, which also fixes the order between the sides: here the zone
// hears the enter before the mover. The destroyed mover adds no exit line.
TEST(Contacts, DestroyedSideGetsNoExitButTheSurvivorDoes) {
    World world;
    std::vector<std::string> log;
    GameObject& zone = Box(world, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zl = zone.AddComponent<SharedLog>();
    zl->out = &log;
    zl->who = "zone";
    GameObject& mover = Ball(world, "Mover", {0, 0, 0}, 0.5f);
    Body(mover, true);
    auto* ml = mover.AddComponent<SharedLog>();
    ml->out = &log;
    ml->who = "mover";
    Steps(world, 1);
    world.Destroy(mover);
    Steps(world, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"zone Enter:Mover", "mover Enter:Zone", "zone Exit:Mover"}));
}

// A bullet: on entering anything it destroys itself and switches the other collider off.
class Bullet : public Component {
public:
    std::vector<std::string>* out = nullptr;
    // Changes both sides of the contact while contacts are still being delivered, which is the
    // situation the test below needs.
    void OnZoneEnter(Collider& other) override {
        out->push_back("bullet Enter:" + other.gameObject().name());
        other.SetEnabled(false);
        Destroy(gameObject());
    }
    void OnZoneExit(Collider& other) override { out->push_back("bullet Exit:" + other.gameObject().name()); }
};

TEST(Contacts, HandlersMayDestroyAndDisableDuringDelivery) {
    World world;
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i) {
        // The targets overlap each other, with centres 0.3 apart in z and a half size of 0.5.
        // Their faces towards the bullet all lie at x = -0.5, and even the last one starts at z =
        // 0.1, within the bullet's radius of 0.2.
        GameObject& target = Box(world, "Target" + std::to_string(i), {0, 0, float(i) * 0.3f}, {1, 1, 1});
        auto* tl = target.AddComponent<SharedLog>();
        tl->out = &log;
        tl->who = "target" + std::to_string(i);
    }
    GameObject& bullet = Ball(world, "Bullet", {-3, 0, 0}, 0.2f, true);
    // At 10 m/s the bullet advances 0.2 m per step. At x = -0.8 it is still clear of the targets,
    // and at x = -0.6 it overlaps all three, so the enters fall in the same step.
    Body(bullet, false, false).SetVelocity({10, 0, 0});
    bullet.AddComponent<Bullet>()->out = &log;
    Steps(world, 40);
    // The bullet enters all three targets in one step: its first enter destroys it and switches
    // off target 0, whose side never heard the enter and so hears no exit. The bullet hears
    // nothing more; the other targets hear the enter and, when the bullet goes, the exit.
    EXPECT_EQ(
        log, (std::vector<std::string>{"bullet Enter:Target0", "target1 Enter:Bullet", "target2 Enter:Bullet",
                                       "target1 Exit:Bullet", "target2 Exit:Bullet"}));
}

}  // namespace
}  // namespace host

namespace host {
namespace {

using namespace host::testing;

// A volley on one spot: every bullet (a moving body with a trigger ball) meets every other and the
// zone; as they fly off one by one each contact ends once, whatever order the pairs come and go in.
TEST(ManyTriggers, AVolleyOnOneSpotMeetsInPairsAndPartsCleanly) {
    World world;
    GameObject& zone = Box(world, "Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* log = zone.AddComponent<ContactLog>();
    constexpr int kBullets = 120;
    std::vector<Rigidbody*> bullets;
    for (int i = 0; i < kBullets; ++i) {
        GameObject& b =
            Ball(world, std::string("B").append(std::to_string(i)), {0.001f * i, 0, 0}, 0.3f, true);
        bullets.push_back(&Body(b, false, false));
    }
    Steps(world, 1);
    PhysicsScene& scene = PhysicsScene::Of(world);
    EXPECT_EQ(scene.broadphaseCount(), size_t(1 + kBullets)) << "the bodies without a shape stay out";
    EXPECT_EQ(scene.contactCount(), size_t(kBullets + kBullets * (kBullets - 1) / 2));
    EXPECT_EQ(log->CountPrefix("Enter:"), kBullets);
    // Each flies off its own way, fast enough to leave everything within two steps: every other
    // one first, in the XY plane, then the rest in the XZ plane.
    auto away = [](int i, bool xy) {
        const float a = 0.05f + 6.2831853f * static_cast<float>(i / 2) / (kBullets / 2);
        return xy ? Vec3{std::cos(a), std::sin(a), 0} * 1000 : Vec3{std::cos(a), 0, std::sin(a)} * 1000;
    };
    for (int i = 0; i < kBullets; i += 2) bullets[i]->SetVelocity(away(i, true));
    Steps(world, 3);
    const size_t left = kBullets / 2;
    EXPECT_EQ(scene.contactCount(), left + left * (left - 1) / 2);
    EXPECT_EQ(log->CountPrefix("Exit:"), kBullets / 2);
    // The rest follow, and come back: each meets the zone again.
    for (int i = 1; i < kBullets; i += 2) bullets[i]->SetVelocity(away(i, false));
    Steps(world, 3);
    EXPECT_EQ(scene.contactCount(), 0u);
    for (Rigidbody* b : bullets) {
        b->SetVelocity({});
        b->transform().SetPosition({0, 0, 0});
    }
    Steps(world, 1);
    EXPECT_EQ(scene.contactCount(), size_t(kBullets + kBullets * (kBullets - 1) / 2));
    EXPECT_EQ(log->CountPrefix("Enter:"), 2 * kBullets);
}

// A crowd of kinematic bodies on one spot (robots spawned together) keeps to a tree of its own,
// and still meets what it should: a trigger zone, a falling body, a bullet's trigger.
TEST(ManyKinematic, ACrowdOnOneSpotMeetsZonesBodiesAndTriggersButNotItself) {
    World world;
    GameObject& zone = Box(world, "Zone", {0, 0, 0}, {6, 6, 6}, true);
    auto* zoneLog = zone.AddComponent<ContactLog>();
    Box(world, "Ground", {0, -3.5f, 0}, {40, 1, 40});
    constexpr int kCrowd = 150;
    for (int i = 0; i < kCrowd; ++i)
        Body(Box(world, std::string("K").append(std::to_string(i)), {0.001f * i, 0, 0}, {1, 2, 1}), true);
    GameObject& ball = Ball(world, "Ball", {0, 4, 0}, 0.5f);
    Body(ball);
    GameObject& shot = Ball(world, "Shot", {5, 0, 0}, 0.2f, true);
    Body(shot, false, false).SetVelocity({-20, 0, 0});
    auto* shotLog = shot.AddComponent<ContactLog>();
    Steps(world, 1);
    PhysicsScene& scene = PhysicsScene::Of(world);
    EXPECT_EQ(scene.kinematicBroadphaseCount(), size_t(kCrowd));
    EXPECT_EQ(zoneLog->CountPrefix("Enter:K"), kCrowd);
    Steps(world, 30);
    EXPECT_EQ(shotLog->CountPrefix("Enter:K"), kCrowd) << "the shot passes through the crowd";
    Steps(world, 70);
    EXPECT_GT(ball.transform().position().y, 1.4f) << "the falling ball rests on the crowd";
    EXPECT_LT(ball.transform().position().y, 1.7f);
}

}  // namespace
}  // namespace host
