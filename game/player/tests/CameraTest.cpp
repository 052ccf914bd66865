/*
 * Tests the camera tours, the follow script's arithmetic and the letterbox, mostly by letting
 * simulated time pass in a small game world. The fixture builds a level with a named object for
 * each place a tour looks at; its tests start a tour and then check which cameras are active and
 * whether the player may move. The arithmetic tests call CameraFollowScript directly without a
 * world, and the letterbox test builds its own cameras.
 */
#include <gtest/gtest.h>
#include <cmath>

#include <functional>

#include "game/battle/AttackFieldHolder.h"
#include "game/player/PoolHolder.h"
#include "game/player/TourLetterbox.h"
#include "game/player/tests/GameWorld.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/GymHolder.h"
#include "game/robots/PolygonHolder.h"
#include "game/upgrades/HelperSpecial.h"
#include "game/upgrades/InnerSectionSpecial.h"

namespace playertest {
namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        level = g.MakeLevel([&](LevelSpecial& l, host::GameObject& root) {
            auto place = [&](const char* name, float x) {
                host::GameObject& o = g.world.CreateObject(name, &root);
                o.transform().SetPosition({x, 0, 20});
                return o.ref();
            };
            l.trainButton = place("TrainButton", 1);
            l.shootButton = place("ShootButton", 2);
            l.attackButton = place("AttackButton", 3);
            l.gymUpgradeZone = place("GymUpgrade", 4);
            l.polygonUpgradeZone = place("PolygonUpgrade", 5);
            l.attackFieldUpgradeZone = place("AttackUpgrade", 6);
            host::GameObject& gym = g.world.CreateObject("Gym", &root);
            l.gymHolder = gym.AddComponent<GymHolder>();
            l.gymHolder->gymPanPos = place("GymPan", 7);
            host::GameObject& polygon = g.world.CreateObject("Polygon", &root);
            l.polygonHolder = polygon.AddComponent<PolygonHolder>();
            l.polygonHolder->polygonPanPos = place("PolygonPan", 8);
            host::GameObject& field = g.world.CreateObject("Field", &root);
            l.attackFieldHolder = field.AddComponent<AttackFieldHolder>();
            l.attackFieldHolder->attackFieldPanPos = place("FieldPan", 9);
            host::GameObject& zone = g.world.CreateObject("HelperZone", &root);
            host::GameObject& pad = g.world.CreateObject("Pad", &zone);
            // The pad and the helper start inactive; the second tutorial's tour is expected to
            // bring the helper in and leave both at their full scale.
            pad.SetActive(false);
            host::GameObject& helper = g.world.CreateObject("Helper", &zone);
            helper.SetActive(false);
            l.helper = helper.AddComponent<HelperSpecial>();
            host::GameObject& arrow = g.world.CreateObject("ArrowHelper", &root);
            arrow.SetActive(false);
            l.arrowHelperZone = arrow.ref();
        });
        g.Frames(2);
        // Starts the player free, so that a lock seen later comes from the tour under test.
        g.controller->canMove = true;
    }
    // Reads the camera object's own active flag, which is what the tours switch.
    bool On(const host::Ref<host::VirtualCamera>& c) const { return c->gameObject().activeSelf(); }
    host::GameObject* Target(const host::Ref<host::VirtualCamera>& c) const { return c->follow.Get(); }

    GameWorld g;
    LevelSpecial* level = nullptr;
};

TEST_F(CameraTest, ResetAimsEveryCameraAtItsPlace) {
    auto find = [&](const char* name) { return g.world.Find(std::string("Level/") + name); };
    EXPECT_EQ(Target(g.cameras->cineCam), g.player);
    EXPECT_EQ(Target(g.cameras->gymAreaCam), find("GymPan"));
    EXPECT_EQ(Target(g.cameras->shootingAreaCam), find("PolygonPan"));
    EXPECT_EQ(Target(g.cameras->attackFieldCam), find("FieldPan"));
    EXPECT_EQ(Target(g.cameras->helperCam), &level->helper->gameObject());
    EXPECT_EQ(Target(g.cameras->trainButtonCam), find("TrainButton"));
    EXPECT_EQ(Target(g.cameras->polygonButtonCam), find("ShootButton"));
    EXPECT_EQ(Target(g.cameras->attackFieldButtonCam), find("AttackButton"));
    EXPECT_EQ(Target(g.cameras->upgradeGymButtonCam), find("GymUpgrade"));
    EXPECT_EQ(Target(g.cameras->upgradePolygonButtonCam), find("PolygonUpgrade"));
    EXPECT_EQ(Target(g.cameras->upgradeAttackFieldButtonCam), find("AttackUpgrade"));
}

TEST_F(CameraTest, TheGymPanLocksThePlayerForThreeSeconds) {
    g.rb->SetVelocity({5, 0, 0});
    g.anim->SetBool("Run", true);
    // The second argument is the seconds the camera stays on. Time passes in frames, so each
    // change is bracketed rather than hit exactly: the camera goes off between 1.9 and 2.1 s, and
    // the player is freed between 2.9 and 3.1 s, about one second later.
    g.cameras->UpgradePan(0, 2);
    EXPECT_FALSE(g.controller->canMove);
    EXPECT_FALSE(g.anim->GetBool("Run"));
    EXPECT_EQ(g.rb->velocity(), host::Vec3::zero()) << "halted";
    EXPECT_TRUE(On(g.cameras->gymAreaCam));
    g.Seconds(1.9f);
    EXPECT_TRUE(On(g.cameras->gymAreaCam));
    g.Seconds(0.2f);
    EXPECT_FALSE(On(g.cameras->gymAreaCam));
    EXPECT_FALSE(g.controller->canMove);
    g.Seconds(0.8f);
    EXPECT_FALSE(g.controller->canMove) << "2.9 s";
    g.Seconds(0.2f);
    EXPECT_TRUE(g.controller->canMove) << "3.1 s";
}

TEST_F(CameraTest, TheHelperPanNeverStopsThePlayer) {
    // The helper's pan is the exception among these tours: its camera comes on, but the player
    // keeps control throughout.
    g.cameras->UpgradePan(2, 3);
    EXPECT_TRUE(g.controller->canMove);
    EXPECT_TRUE(On(g.cameras->helperCam));
    g.Seconds(3.1f);
    EXPECT_FALSE(On(g.cameras->helperCam));
    EXPECT_TRUE(g.controller->canMove);
}

TEST_F(CameraTest, UnknownToursDoNothing) {
    // Indices on both sides of the valid ones must neither lock the player nor switch on a camera.
    g.cameras->TutorialPan(6);
    g.cameras->TutorialPan(-1);
    g.cameras->UpgradePan(4, 2);
    EXPECT_TRUE(g.controller->canMove);
    for (auto* c :
         {&g.cameras->gymAreaCam, &g.cameras->trainButtonCam, &g.cameras->upgradeAttackFieldButtonCam})
        EXPECT_FALSE(On(*c));
}

TEST_F(CameraTest, TheTutorialPanStopsWithoutHalting) {
    g.rb->SetVelocity({4, 0, 0});
    g.cameras->TutorialPan(1);
    EXPECT_FALSE(g.controller->canMove);
    // Unlike the gym pan, this tour takes the controls but leaves the body's velocity alone.
    EXPECT_EQ(g.rb->velocity().x, 4) << "not halted";
    EXPECT_TRUE(On(g.cameras->polygonButtonCam));
    g.Seconds(4.1f);
    EXPECT_FALSE(On(g.cameras->polygonButtonCam));
    // Here too the lock outlasts the camera: still held at 4.1 s, released by 5.1 s.
    EXPECT_FALSE(g.controller->canMove);
    g.Seconds(1);
    EXPECT_TRUE(g.controller->canMove);
}

TEST_F(CameraTest, TheSecondTutorialTourRunsTwelveSeconds) {
    g.cameras->CameraPanTutorial2();
    EXPECT_FALSE(g.controller->canMove);
    EXPECT_TRUE(On(g.cameras->helperCam));
    // The helper and its arrow must be out by 1.6 s, and by 1.9 s both scales must have reached
    // their final size.
    g.Seconds(1.6f);
    EXPECT_TRUE(level->arrowHelperZone->activeSelf());
    EXPECT_TRUE(level->helper->gameObject().activeSelf());
    g.Seconds(0.3f);
    EXPECT_NEAR(level->helper->transform().localScale().x, 5, 1e-3f);
    host::GameObject* pad = g.world.Find("Level/HelperZone/Pad");
    // Stops the test here if the pad is missing, before the next line dereferences it.
    ASSERT_NE(pad, nullptr);
    EXPECT_NEAR(host::Distance(pad->transform().localScale(), {4, 0.3f, 4}), 0, 1e-3f);
    // Sample times within each button camera's turn, counted from the tour's start; the turns
    // follow each other about three seconds apart.
    const struct {
        float at;
        const host::Ref<host::VirtualCamera>* live;
    } steps[] = {{3.5f, &g.cameras->upgradeGymButtonCam},
                 {6.5f, &g.cameras->upgradePolygonButtonCam},
                 {9.5f, &g.cameras->upgradeAttackFieldButtonCam}};
    float now = 1.9f;
    for (const auto& s : steps) {
        // Waits only for the remainder, since the times are absolute: 3.5 - 1.9 = 1.6 s first,
        // then 3 s for each of the other two.
        g.Seconds(s.at - now);
        now = s.at;
        EXPECT_TRUE(On(*s.live)) << s.at;
        EXPECT_FALSE(On(g.cameras->helperCam));
        EXPECT_FALSE(g.controller->canMove);
    }
    // From 9.5 this waits 2.4 s more, so the release is pinned between 11.9 and 12.1 s.
    g.Seconds(11.9f - now);
    EXPECT_FALSE(g.controller->canMove);
    g.Seconds(0.2f);
    EXPECT_TRUE(g.controller->canMove);
    EXPECT_FALSE(On(g.cameras->upgradeAttackFieldButtonCam));
}

TEST_F(CameraTest, TheSecondTutorialShowsItsTourOncePerRun) {
    // Replaces the level with one flagged as the second tutorial. The frame after Destroy lets the
    // old level go before the new one is made. The fixture's level member is not updated, so
    // nothing after this call may use it.
    auto second = [&] {
        g.world.Destroy(*g.world.Find("Level"));
        g.Frames(1);
        g.MakeLevel([](LevelSpecial& l, host::GameObject&) { l.tutorialLevel2 = true; });
        g.Frames(1);
    };
    second();
    EXPECT_TRUE(g.controller->canMove);
    g.Seconds(1.1f);
    // The flag is read from g.plus, which is not part of the level and so outlives the rebuild
    // below.
    EXPECT_TRUE(g.plus->tutorial2Showed);
    EXPECT_FALSE(g.controller->canMove) << "the tour runs 1 s into the level";
    // 1.1 + 12.2 = 13.3 s, just past the one-second delay plus the twelve-second tour.
    g.Seconds(12.2f);
    EXPECT_TRUE(g.controller->canMove);
    second();
    // Two seconds is well past the delay, so a repeated tour would already hold the player.
    g.Seconds(2);
    EXPECT_TRUE(g.controller->canMove) << "not again";
    EXPECT_FALSE(On(g.cameras->helperCam));
}

// A tour cut short by the level's end (a win or a death) leaves its camera on; the next level's
// start switches every tour camera off, so the follow camera leads again.
TEST_F(CameraTest, ANewLevelEndsARunningTour) {
    struct Case {
        const char* what;
        std::function<void()> start;
        // The address of the reference in g.cameras, so each check reads its present value.
        const host::Ref<host::VirtualCamera>* camera;
    };
    const Case cases[] = {
        {"gym upgrade", [&] { g.cameras->UpgradePan(0, 2); }, &g.cameras->gymAreaCam},
        {"helper", [&] { g.cameras->UpgradePan(2, 3); }, &g.cameras->helperCam},
        {"tutorial gym button", [&] { g.cameras->TutorialPan(1); }, &g.cameras->polygonButtonCam},
        {"second tutorial", [&] { g.cameras->CameraPanTutorial2(); }, &g.cameras->helperCam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.start();
        // Without this a tour that never started would pass the checks below.
        ASSERT_TRUE(On(*c.camera));
        g.world.Destroy(*g.world.Find("Level"));
        g.Frames(1);
        g.MakeLevel();
        g.Frames(1);
        EXPECT_FALSE(On(*c.camera)) << "switched off at the level's start";
        // Longer than the twelve-second tour, so a step left over from the ended one would have
        // had time to switch a camera on again.
        g.Seconds(20);
        EXPECT_FALSE(On(*c.camera));
        for (const auto* cam : {&g.cameras->gymAreaCam, &g.cameras->helperCam, &g.cameras->polygonButtonCam,
                                &g.cameras->upgradeGymButtonCam})
            EXPECT_FALSE(On(*cam));
        EXPECT_TRUE(On(g.cameras->cineCam)) << "the follow camera leads";
        // Each case begins with a free player, whatever the previous one left behind.
        g.controller->canMove = true;
    }
}

TEST(CameraFollowTest, DriftsBeyondFakeOriginUnlessArmed) {
    CameraFollowScript follow;
    const host::Vec3 rig{40, 10, -5};
    const host::Vec3 player{48, 0, 2};
    const host::Vec3 p = CameraFollowScript::Slerp(rig, player, 0.125f);
    const host::Vec3 unarmed = follow.Follow(rig, player, false);
    // The player is 8 beyond x = 40, so the drift is 8 x 0.0625 = 0.5, added to x alone.
    EXPECT_NEAR(unarmed.x, p.x + 0.5f, 1e-4f);
    EXPECT_NEAR(unarmed.y, p.y, 1e-4f);
    EXPECT_NEAR(unarmed.z, p.z, 1e-4f);
    EXPECT_EQ(follow.Follow(rig, player, true), p) << "no drift with a gun";
    // At x = 39 the player is short of 40, so there is no drift even without a gun.
    EXPECT_EQ(follow.Follow(rig, {39, 0, 2}, false), CameraFollowScript::Slerp(rig, {39, 0, 2}, 0.125f));
}

TEST(CameraFollowTest, SlerpTurnsTheDirectionAndLerpsTheLength) {
    const host::Vec3 a{10, 0, 0};
    const host::Vec3 b{0, 0, 20};
    const host::Vec3 half = CameraFollowScript::Slerp(a, b, 0.5f);
    // The length goes halfway from 10 to 20 while the direction turns half of the right angle; a
    // plain lerp would give (5, 0, 10), about 11.2 long.
    EXPECT_NEAR(half.magnitude(), 15, 1e-3f);
    EXPECT_NEAR(half.x, half.z, 1e-3f) << "45 degrees between";
    EXPECT_EQ(CameraFollowScript::Slerp(a, b, 0), a);
    EXPECT_NEAR(host::Distance(CameraFollowScript::Slerp(a, b, 1), b), 0, 1e-4f);
    // A zero vector has no direction to turn from, so the result must be the straight lerp.
    EXPECT_NEAR(host::Distance(CameraFollowScript::Slerp({}, b, 0.5f), {0, 0, 10}), 0, 1e-4f);
    // Parallel vectors leave no angle to turn through; only the length changes, from 10 to 20.
    EXPECT_NEAR(host::Distance(CameraFollowScript::Slerp(a, {30, 0, 0}, 0.5f), {20, 0, 0}), 0, 1e-4f);
}

// The rig's interpolation overflows for a player 1e20 away; it must never carry a NaN on.
TEST(CameraFollowTest, AStepThatIsNoPlaceGivesThePlayerOrTheRig) {
    CameraFollowScript follow;
    const float nan = std::nanf("");
    // Squaring 1e20 gives 1e40, beyond a float's largest value of about 3.4e38, so a length
    // computed this way becomes infinite.
    const host::Vec3 far{1e20f, 0, 1e20f};
    const host::Vec3 broken{nan, nan, nan};
    struct {
        host::Vec3 rig, player, want;
    } cases[] = {
        {{0, 10, -5}, far, far},         // out there: straight to the player
        {far, {1, 0, 1}, {1, 0, 1}},     // and back
        {broken, {1, 0, 2}, {1, 0, 2}},  // a rig already broken recovers
        {{1, 2, 3}, broken, {1, 2, 3}},  // a broken player: the rig stays
        {broken, broken, {0, 0, 0}},
    };
    for (const auto& c : cases)
        for (bool armed : {false, true}) {
            const host::Vec3 got = follow.Follow(c.rig, c.player, armed);
            // NaN equals nothing, itself included, so this comparison also proves that none came
            // through. The same result is wanted with and without a gun: the fallback place gets
            // no drift.
            EXPECT_EQ(got, c.want) << c.rig.x << " -> " << c.player.x;
        }
}

TEST_F(CameraTest, TheRigFollowsThePlayerEveryPhysicsStep) {
    g.follow->transform().SetPosition({60, 0, 0});
    g.player->transform().SetPosition({60, 0, 0});
    g.rb->MovePosition({60, 0, 0});
    g.Seconds(2);
    // Settled where the pull back (0.125 of the gap) meets the drift ((60 - 40) x 0.0625): 10 ahead.
    EXPECT_NEAR(g.follow->transform().position().x, 70, 0.2f);
    // The gun ends the drift, and the gap of 10 then shrinks by an eighth each physics step; about
    // 40 steps bring it under 0.05.
    g.stacking->gun = true;
    g.Seconds(2);
    EXPECT_NEAR(g.follow->transform().position().x, g.player->transform().position().x, 0.05f);
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// The letterbox shows while a tour camera is on, with the caption of the one that has the view
// (the higher priority, then the later switched on), and goes once they are all off.
TEST(TourLetterboxTest, ShowsTheCaptionOfTheTourCameraThatHasTheView) {
    GameWorld g;
    host::GameObject& rig = g.world.CreateObject("Rig");
    host::GameObject& box = g.world.CreateObject("Letterbox");
    auto* text = g.world.CreateObject("Caption", &box).AddComponent<host::Text>();
    auto* letterbox = rig.AddComponent<TourLetterbox>();
    letterbox->letterbox = &box;
    letterbox->caption = text;
    auto cam = [&](const char* name, int priority) {
        host::GameObject& o = g.world.CreateObject(name, &rig);
        o.AddComponent<host::VirtualCamera>()->priority = priority;
        // Cameras start switched off so that the test decides the order in which they come on.
        o.SetActive(false);
        letterbox->cameras.push_back(o.ref());
        return &o;
    };
    host::GameObject* gym = cam("gym", 20);
    // Shares the gym's priority, so only the later switch-on can make it win.
    host::GameObject* helper = cam("helper", 20);
    host::GameObject* low = cam("low", 5);
    letterbox->captions = {"The gym", "The helper"};  // the third has none
    g.Frames(1);
    // The box was created active, so this shows that the first tick hides it.
    EXPECT_FALSE(box.activeSelf());
    gym->SetActive(true);
    g.Frames(1);
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(text->text, "The gym");
    helper->SetActive(true);
    // Comes on together with the helper but loses on priority, however late it was switched on.
    low->SetActive(true);
    g.Frames(1);
    EXPECT_EQ(text->text, "The helper");
    helper->SetActive(false);
    g.Frames(1);
    EXPECT_EQ(text->text, "The gym");
    gym->SetActive(false);
    g.Frames(1);
    // Only the low camera is left. Its index 2 is past the two captions, so the bars stay up with
    // an empty text.
    EXPECT_TRUE(box.activeSelf());
    EXPECT_EQ(text->text, "");
    low->SetActive(false);
    g.Frames(1);
    EXPECT_FALSE(box.activeSelf());
}

}  // namespace
}  // namespace playertest
