/*
 * Checks how the helper chooses a job, walks to it and pays creator zones with the player's cash.
 * A choice made by Think becomes the target of the destination setter; arriving there, or the
 * countdown running out while canThink is set, brings the next choice. Payment runs separately
 * through OnZoneStay, which takes a unit at a time and marks the helper busy meanwhile. The
 * simpler tests call Think or OnZoneStay directly, and the arrival tests add a floor and let the
 * helper walk. Queues, cash and path position are shared state, so tests set the ones they depend
 * on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HelperWorld.h"
#include "game/production/CreatorZone.h"
#include "host/tween/Tweens.h"

namespace helpertest {
namespace {

// The test framework builds a new fixture for each test, so cash, queues and levels never carry
// over from one test to another.
class HelperTest : public ::testing::Test {
protected:
    HelperTest() { w.Begin(); }
    // Objects standing in for robots in a waiting list, or for free queue spots.
    std::vector<host::Ref<host::GameObject>> Some(int n, const char* name) {
        // The objects are plain and have no robot components. They serve where only the length of
        // a list matters, and n of 0 gives an empty list.
        std::vector<host::Ref<host::GameObject>> out;
        for (int i = 0; i < n; ++i) out.push_back(w.world.CreateObject(name).ref());
        return out;
    }
    // The helper standing in a zone: the physics reports a stay on every step; here once a frame.
    void HelperStands(host::Component& zone, float seconds) {
        host::Collider& volume = *zone.GetComponent<host::Collider>();
        // Rounds to whole frames: at 60 frames a second, 0.5 s makes 30 stay reports.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            w.helper->OnZoneStay(volume);
            w.Frames(1);
        }
    }
    HelperWorld w;
};

TEST(HelperClampAngle, KeepsTheLeanInsideItsArc) {
    struct Case {
        float angle, expected;
    };
    // The arc runs through zero, from 340 up to 5, so a plain numeric clamp would not do. An angle
    // of 370 wraps to 10 and is cut to 5, -10 wraps to 350 and is kept, and 180 lies outside and
    // goes to the lower end, 340.
    const Case cases[] = {
        {10, 5},                                       // past the top of the arc
        {350, 350},                                    // inside, below zero
        {300, 340},                                    // past the bottom
        {0, 0},     {5, 5},   {340, 340}, {-10, 350},  // negative angles wrap first
        {370, 5},   {720, 0}, {180, 340},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(HelperSpecial::ClampAngle(c.angle, HelperSpecial::kLeanMin, HelperSpecial::kLeanMax),
                        c.expected)
            << c.angle;
}

TEST_F(HelperTest, BeginsDisabledOnItsPadWithTheRestPointDetachedAndNoStopYet) {
    EXPECT_EQ(w.helper->helperLevel, HelperLevel::Disabled);
    EXPECT_FALSE(w.helper->active);
    EXPECT_TRUE(w.rb->isKinematic);
    EXPECT_TRUE(w.helper->level1->activeSelf());
    EXPECT_FALSE(w.helper->level2->activeSelf());
    EXPECT_FALSE(w.helper->level3->activeSelf());
    EXPECT_EQ(w.helper->firstPos->transform().parent(), nullptr);
    // Detaching keeps the world position: the area at (15, 0, 62) plus the local offset (2.5, 0,
    // 2.5).
    EXPECT_EQ(w.helper->firstPos->transform().position(), host::Vec3(17.5f, 0, 64.5f));
    EXPECT_EQ(w.helper->thinkTimer, 10);
    // A value other than -1 is set first, so that the check below sees a real reset and not a
    // leftover starting value.
    w.special->pathIndex = 2;
    w.Seconds(0.2f);
    EXPECT_EQ(w.special->pathIndex, -1) << "0.1 s after begin the walk starts before the first stop";
    // Not bought: the countdown does not run, so nothing is chosen.
    w.Seconds(3);
    EXPECT_EQ(w.Target(), nullptr);
}

TEST_F(HelperTest, TheDetachedRestPointGoesWithTheLevel) {
    const host::Ref<host::GameObject> rest = w.helper->firstPos;
    // Checked before the level is destroyed, since otherwise the last check would also pass for a
    // rest point that had never existed.
    ASSERT_TRUE(rest.alive());
    ASSERT_EQ(rest->transform().parent(), nullptr) << "detached at begin";
    // The level is destroyed on restart; nothing of it may stay at the scene's root, level after
    // level.
    w.world.Destroy(*w.level);
    w.Frames(1);
    EXPECT_FALSE(rest.alive());
}

TEST_F(HelperTest, EachLevelSwapsTheModelAndRaisesTheTopSpeed) {
    w.helper->SetLevel(1);
    EXPECT_TRUE(w.helper->active);
    EXPECT_FALSE(w.rb->isKinematic);
    EXPECT_EQ(w.helper->helperLevel, HelperLevel::Level1);
    EXPECT_FLOAT_EQ(w.agent->maxSpeed, 10);
    EXPECT_TRUE(w.helper->levelUpParticle->isPlaying());
    EXPECT_TRUE(w.helper->level1->activeSelf());

    w.helper->SetLevel(2);
    EXPECT_EQ(w.helper->helperLevel, HelperLevel::Level2);
    EXPECT_FLOAT_EQ(w.agent->maxSpeed, 18);
    EXPECT_FALSE(w.helper->level1->activeSelf()) << "the old model goes at once";
    EXPECT_FALSE(w.helper->level2->activeSelf()) << "the new one comes once the old has shrunk";
    w.Seconds(0.5f);
    EXPECT_TRUE(w.helper->level2->activeSelf());
    EXPECT_NEAR(w.helper->level2->transform().localScale().x, 1, 1e-3f);
    EXPECT_FALSE(w.helper->level3->activeSelf());

    w.helper->SetLevel(3);
    EXPECT_EQ(w.helper->helperLevel, HelperLevel::Level3);
    EXPECT_FLOAT_EQ(w.agent->maxSpeed, 25);
    // The two swaps differ: level 1 vanishes at once, while level 2 stays active during its
    // shrinking. Code that looks at the active model right after SetLevel must allow for both.
    EXPECT_TRUE(w.helper->level2->activeSelf()) << "level 2 shrinks away before level 3 shows";
    w.Seconds(0.5f);
    EXPECT_FALSE(w.helper->level2->activeSelf());
    EXPECT_TRUE(w.helper->level3->activeSelf());
    EXPECT_NEAR(w.helper->level3->transform().localScale().x, 1, 1e-3f);

    w.helper->SetLevel(0);
    EXPECT_FALSE(w.helper->active);
    EXPECT_TRUE(w.rb->isKinematic);
    EXPECT_EQ(w.helper->helperLevel, HelperLevel::Disabled);
}

TEST_F(HelperTest, ThinkPicksTheNextJobFromTheQueuesAndTheCash) {
    struct Case {
        const char* what;
        int32_t cash, war, gym, polygon, creation, freeGymSpots, pathIndex;
        const char* target;
        int32_t creationAfter, pathIndexAfter;
        bool canThinkAfter;
    };
    // The columns after the text are cash, the war, gym and polygon queues, creation, free gym
    // spots and pathIndex, then the expected results. Creation counts finished passes: leaving
    // stop 3 turns 2 into 3 and pathIndex into -1. The rows that say "walk reset" put creation
    // back to 0 but move pathIndex on by one, from 1 to 2 or from -1 to 0. Only resting for lack
    // of cash leaves canThink set.
    const Case cases[] = {
        {"a full war queue sends it to rest", 100, 8, 3, 3, 0, 8, 1, "HelperRestPoint", 0, 1, false},
        {"no cash, robots for the gym", 0, 0, 1, 1, 0, 8, 1, "TrainButton", 0, 1, false},
        {"no cash, robots for the polygon", 0, 0, 0, 1, 0, 8, 1, "ShootButton", 0, 1, false},
        {"no cash, few at war: rest and go on thinking", 0, 3, 0, 0, 2, 8, 1, "HelperRestPoint", 2, 1, true},
        {"no cash, four at war: the attack button, walk reset", 0, 4, 0, 0, 3, 8, 1, "AttackButton", 0, 2,
         false},
        {"five passes: the gym button", 100, 0, 1, 1, 5, 8, 1, "TrainButton", 5, 1, false},
        {"five passes: the shoot button, walk reset", 100, 0, 0, 1, 5, 8, -1, "ShootButton", 0, 0, false},
        {"five passes, nobody waits: nothing", 100, 0, 0, 0, 5, 8, 1, "none", 5, 1, false},
        {"room in the gym queue: the next stop", 100, 0, 0, 0, 0, 3, -1, "Stop_Head", 0, 0, false},
        {"room in the gym queue: a later stop", 100, 0, 0, 0, 0, 3, 1, "Stop_Arm", 0, 2, false},
        {"the last stop completes a pass", 100, 0, 0, 0, 2, 3, 3, "none", 3, -1, false},
        {"the polygon queue full: the shoot button, walk reset", 100, 0, 0, 8, 1, 3, 1, "ShootButton", 0, 2,
         false},
        {"gym queue nearly full, two for the polygon", 100, 0, 3, 2, 1, 2, 1, "ShootButton", 1, 1, false},
        {"gym queue nearly full, two for the gym: walk reset", 100, 0, 2, 1, 1, 2, 1, "TrainButton", 0, 2,
         false},
        {"gym queue nearly full, one each: nothing", 100, 0, 1, 1, 1, 2, 1, "none", 1, 1, false},
    };
    for (const Case& c : cases) {
        w.players->cashCount = c.cash;
        w.robots->robotQueueWarList = Some(c.war, "WarRobot");
        w.robots->robotQueueGymList = Some(c.gym, "GymRobot");
        w.robots->robotQueuePolygonList = Some(c.polygon, "PolygonRobot");
        // The length of GymQueue is the number of free spots, not of robots waiting. Three free
        // spots still count as room, two as nearly full.
        w.queues->GymQueue = Some(c.freeGymSpots, "GymSpot");
        w.helper->creation = c.creation;
        w.special->pathIndex = c.pathIndex;
        // Clearing the target and setting canThink before each call makes "none" mean that this
        // call chose nothing, and a false flag mean that this call cleared it.
        w.setter->target = nullptr;
        w.helper->canThink = true;
        w.helper->Think();
        EXPECT_EQ(w.TargetName(), c.target) << c.what;
        EXPECT_EQ(w.helper->creation, c.creationAfter) << c.what;
        EXPECT_EQ(w.special->pathIndex, c.pathIndexAfter) << c.what;
        EXPECT_EQ(w.helper->canThink, c.canThinkAfter) << c.what;
    }
}

TEST_F(HelperTest, OnceBoughtTheCountdownThinksEveryTwoSeconds) {
    w.queues->GymQueue = Some(8, "GymSpot");
    w.helper->SetLevel(1);
    // The choice is due at 10 / 5 = 2 s, and the two looks fall at 1.8 s and 2.1 s.
    w.Seconds(1.8f);
    EXPECT_EQ(w.Target(), nullptr) << "a thinkTime of 10 falling by 5 a second lasts 2 s";
    w.Seconds(0.3f);
    EXPECT_EQ(w.TargetName(), "Stop_Head");
    EXPECT_FALSE(w.helper->canThink) << "the walk itself brings the next choice";
    // The timer has been filled up again. The tolerance of 0.5 is worth 0.1 s of countdown.
    EXPECT_NEAR(w.helper->thinkTimer, 10, 0.5f);
}

TEST_F(HelperTest, PaysACreatorZoneOneUnitPerStepUntilItIsPaidOff) {
    w.players->cashCount = 25;
    int paidAt = -1;
    host::Collider& volume = *w.headZone->GetComponent<host::Collider>();
    // The limit of 120 frames, or 2 s, ends the loop if the zone is never paid off; paidAt then
    // stays -1 and the assertion below stops the test.
    for (int frame = 0; frame < 120 && paidAt < 0; ++frame) {
        w.helper->OnZoneStay(volume);
        w.Frames(1);
        if (w.headZone->refresh) paidAt = frame;
    }
    ASSERT_GE(paidAt, 0);
    EXPECT_NEAR(paidAt * kFrame, 1.1f, 0.2f) << "one unit per 0.1 s and a step";
    // The zone asks 10 units, so 25 - 10 = 15 remain.
    EXPECT_EQ(w.players->cashCount, 15);
    EXPECT_EQ(w.line->HeadList.size(), 1u) << "the paid zone made its head";
    EXPECT_EQ(w.helper->currentAmount, 0) << "what the zone still asks after the last unit";
    int bundles = 0;
    // A bundle marked for destruction can still be among the children, so it is left out of the
    // count.
    for (host::GameObject* c : w.level->children()) bundles += c->name() == "HelperCash" && !c->destroying();
    EXPECT_GE(bundles, 1) << "the last bundle is still flying, parented to the level";
    w.Seconds(0.5f);
    bundles = 0;
    for (host::GameObject* c : w.level->children()) bundles += c->name() == "HelperCash" && !c->destroying();
    EXPECT_EQ(bundles, 0);
}

// Both payers land a unit the same way: while the bundle flies the zone's cash icon shrinks, and
// once the bundle is gone the icon is back at its resting size (the zone templates' 0.1282).
TEST_F(HelperTest, APaidUnitShrinksTheCashIconAndTheIconRestsAgainOnceTheBundleIsGone) {
    struct Payer {
        const char* who;
        // Lambdas without captures convert to this plain function pointer, which lets one table
        // pick either payer from whichever world it is given.
        host::Component* (*of)(HelperWorld&);
        const char* bundle;
    };
    const Payer payers[] = {
        {"the player", [](HelperWorld& u) -> host::Component* { return u.stacking; }, "Cash"},
        {"the helper", [](HelperWorld& u) -> host::Component* { return u.helper; }, "HelperCash"},
    };
    for (const Payer& p : payers) {
        SCOPED_TRACE(p.who);
        // Each payer gets its own world, so the first one's cash, zone and bundle cannot affect
        // the second. The fixture only begins w, so this world needs its own Begin.
        HelperWorld u;
        u.Begin();
        ASSERT_NE(CreatorZone::Child(*u.headZone, 3), nullptr);
        host::GameObject& icon = *CreatorZone::Child(*u.headZone, 3);
        ASSERT_EQ(icon.name(), "CashIcon");
        icon.transform().SetLocalScale({0.1282f, 0.1282f, 0.1282f});
        const auto bundles = [&u, &p] {
            int n = 0;
            for (host::GameObject* c : u.level->children()) n += c->name() == p.bundle && !c->destroying();
            return n;
        };
        // With a single unit of cash, just one bundle can fly, and the zone goes from 10 to 9.
        u.players->cashCount = 1;
        p.of(u)->OnZoneStay(*u.headZone->GetComponent<host::Collider>());
        u.Seconds(0.25f);
        EXPECT_EQ(u.headZone->wantedCash, 9);
        EXPECT_EQ(bundles(), 1) << "the bundle is in flight";
        // 0.1093 is about 85 percent of the resting 0.1282.
        EXPECT_NEAR(icon.transform().localScale().x, 0.1093f, 1e-3f) << "the icon shrinks under the bundle";
        u.Seconds(0.35f);
        EXPECT_EQ(bundles(), 0);
        EXPECT_NEAR(icon.transform().localScale().x, 0.1282f, 1e-3f) << "the icon rests again";
        EXPECT_NEAR(icon.transform().localScale().z, 0.1282f, 1e-3f);
    }
}

TEST_F(HelperTest, ZonesThatCannotTakeCashGetNothing) {
    struct Case {
        const char* what;
        int32_t cash;
        bool refresh;
        size_t heads;
    };
    // Each row gives one reason to refuse and leaves the other conditions fit for paying, so a
    // failure points to a single rule.
    const Case cases[] = {
        {"no cash", 0, false, 0},
        {"resting zone", 50, true, 0},
        {"five heads on the line", 50, false, 5},
    };
    for (const Case& c : cases) {
        w.players->cashCount = c.cash;
        w.headZone->wantedCash = 10;
        w.headZone->refresh = c.refresh;
        w.line->HeadList = Some(static_cast<int>(c.heads), "LineHead");
        HelperStands(*w.headZone, 0.5f);
        EXPECT_EQ(w.players->cashCount, c.cash) << c.what;
        EXPECT_EQ(w.headZone->wantedCash, 10) << c.what;
        EXPECT_FALSE(w.helper->isBusy) << c.what;
    }
    // The counterpart to the last row: one head fewer and the same zone accepts cash. It fixes the
    // limit at five and shows that the refusals above did not come from the setup.
    w.line->HeadList = Some(4, "LineHead");
    w.headZone->refresh = false;
    w.players->cashCount = 50;
    HelperStands(*w.headZone, 0.3f);
    EXPECT_LT(w.headZone->wantedCash, 10) << "with four heads it pays";
}

// Each has its own busy mark: side by side, or in one creator zone, both pay at their own pace.
TEST_F(HelperTest, ThePlayerAndTheHelperEachPayAtTheirOwnPace) {
    for (bool sameZone : {false, true}) {
        SCOPED_TRACE(sameZone ? "one zone" : "two zones");
        HelperWorld u;
        u.Begin();
        u.players->cashCount = 500;
        u.headZone->wantedCash = 1000;  // neither zone is paid off meanwhile
        u.bodyZone->wantedCash = 1000;
        host::Collider& head = *u.headZone->GetComponent<host::Collider>();
        host::Collider& body = *u.bodyZone->GetComponent<host::Collider>();
        int bothBusy = 0, helperSteps = 0, playerSteps = 0;
        for (int frame = 0; frame < 180; ++frame) {
            // A step is counted when a busy mark goes from off to on during the stay call.
            // Counting busy frames instead would count one step many times, as a step lasts
            // several frames.
            const bool helperWas = u.helper->isBusy, playerWas = u.stacking->isBusy;
            u.helper->OnZoneStay(head);
            u.stacking->OnZoneStay(sameZone ? head : body);
            bothBusy += u.helper->isBusy && u.stacking->isBusy;
            helperSteps += u.helper->isBusy && !helperWas;
            playerSteps += u.stacking->isBusy && !playerWas;
            u.Frames(1);
        }
        EXPECT_GT(bothBusy, 100) << "their steps run at once";
        // At 60 frames a second a step takes about 0.117 s, so 3 s hold 25 full steps.
        EXPECT_GE(helperSteps, 25) << "a step every 0.1 s and a frame, for 3 s";
        EXPECT_GE(playerSteps, 25);
        // Lets the last step finish, so that its unit is in the totals before they are compared.
        u.Seconds(0.2f);
        EXPECT_EQ(500 - u.players->cashCount, helperSteps + playerSteps) << "one unit per step";
        // The sum covers both zones and holds for either layout: when both pay into the head zone,
        // the body zone still asks its full 1000.
        EXPECT_EQ(2000 - u.headZone->wantedCash - u.bodyZone->wantedCash, helperSteps + playerSteps);
    }
}

class HelperArrivalTest : public HelperTest {
protected:
    HelperArrivalTest() {
        w.Floor();
        // Waits past the reset of pathIndex that comes 0.1 s after begin. A walk started earlier
        // could lose its place.
        w.Seconds(0.2f);
        w.queues->GymQueue = Some(8, "GymSpot");
        w.helper->SetLevel(1);
        // With the countdown off, the next job comes from a direct Think call or from arriving.
        w.helper->canThink = false;
    }
};

TEST_F(HelperArrivalTest, WalksItsStopsOnTheGraphPayingEachZoneOnTheWay) {
    w.players->cashCount = 100;
    w.helper->Think();
    ASSERT_EQ(w.TargetName(), "Stop_Head");
    std::vector<std::string> visited = {w.TargetName()};
    // Gives up after 1800 frames, or 30 s, so a helper that gets stuck fails the comparison below
    // and does not hang the test.
    for (int frame = 0; frame < 60 * 30 && visited.size() < 4; ++frame) {
        w.Frames(1);
        // Any change of target is recorded, a lost one as "none" too, so the comparison also
        // proves that the helper went from stop to stop without a gap.
        if (w.TargetName() != visited.back()) visited.push_back(w.TargetName());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"Stop_Head", "Stop_Body", "Stop_Arm", "Stop_Leg"}));
    EXPECT_LT(w.players->cashCount, 100) << "it paid on its way";
}

TEST_F(HelperArrivalTest, ArrivingWithoutCashItGoesToRestAndThinksAgainOnTheCountdown) {
    w.players->cashCount = 0;
    w.setter->target = w.special->shootButton;
    // The way from z 62 to the button at z 36 and back to the rest point is about 55 m, or 5.5 s
    // at level 1's top speed of 10, which leaves some time for speeding up and turning.
    w.Seconds(7);
    EXPECT_EQ(w.TargetName(), "HelperRestPoint");
    EXPECT_LT(host::Distance(w.helper->transform().position(), w.helper->firstPos->transform().position()),
              1);
    EXPECT_TRUE(w.helper->canThink) << "the countdown runs at the rest point";
    w.robots->robotQueueGymList = Some(1, "GymRobot");
    // Longer than one whole countdown of 2 s, so a choice falls in this wait wherever the timer
    // stood when the robot was added.
    w.Seconds(2.2f);
    EXPECT_EQ(w.TargetName(), "TrainButton") << "the countdown sent it to the robot waiting for the gym";
    const float z = w.helper->transform().position().z;
    w.Seconds(1);
    EXPECT_EQ(w.TargetName(), "TrainButton");
    // The button is at z 6 and the rest point at z 64.5, so z must fall. Five metres in a second
    // is half the top speed.
    EXPECT_LT(w.helper->transform().position().z, z - 5) << "on its way to the button";
}

}  // namespace
}  // namespace helpertest
