/*
 * Follows the player's payments on the gym, polygon and attack field pads, from the single step to
 * the camera tour and the station's new level. A stay takes one step of cash at once and marks the
 * player busy; about 0.1 s later the step lands, lowers the price and clears the mark. When
 * nothing is owed any more the pad turns to finishing, takes no more cash and starts timed stages,
 * which the tests read by advancing the clock between them. Prices are often overwritten with a
 * small amount so that one step pays the pad.
 */
#include <gtest/gtest.h>

#include "game/battle/AttackFieldHolder.h"
#include "game/player/PoolHolder.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/GymHolder.h"
#include "game/robots/LimitManager.h"
#include "game/robots/PolygonHolder.h"
#include "game/upgrades/HelperSpecial.h"
#include "game/upgrades/InnerSectionSpecial.h"
#include "game/upgrades/tests/UpgradeWorld.h"
#include "host/tween/Tweens.h"

namespace upgradetest {
namespace {

TEST(UpgradeAreaStep, GrowsWithWhatIsStillOwed) {
    const struct {
        // Each threshold is tested from both sides: 499 gives 50 and 500 gives 75, so the larger
        // step starts at the threshold itself.
        int32_t wanted, step;
    } cases[] = {{1, 50},     {499, 50},   {500, 75},   {1499, 75},   {1500, 200},
                 {2999, 200}, {3000, 500}, {4999, 500}, {5000, 1000}, {90000, 1000}};
    for (const auto& c : cases) EXPECT_EQ(UpgradeArea::StepFor(c.wanted), c.step) << c.wanted;
}

class UpgradeAreaTest : public ::testing::Test {
protected:
    UpgradeWorld w;
};

// One step: the player's cash goes at once, the pad's price 0.1 s later.
TEST_F(UpgradeAreaTest, OneStepChargesTheStepOrAllThePlayerHolds) {
    const struct {
        int32_t cash, wanted, cashAfter, wantedAfter;
    } cases[] = {
        {30, 400, 0, 370},      // pays all 30 of a 50 step
        {1000, 30, 950, -20},   // a full step, more than was owed
        {1000, 500, 925, 425},  // exactly 500 owed: the step is 75
        {50, 400, 0, 350},      // exactly one step held: all of it
        {20000, 7000, 19000, 6000},
    };
    for (const auto& c : cases) {
        // A fresh world for each case, so neither the busy mark nor a finishing pad reaches the
        // next one.
        UpgradeWorld u;
        u.g.players->cashCount = c.cash;
        u.polygonZone->wantedCash = c.wanted;
        host::Collider& body = *u.g.player->GetComponent<host::Collider>();
        // A single stay, so just one step is taken whatever is still owed.
        u.polygonZone->OnZoneStay(body);
        EXPECT_EQ(u.g.players->cashCount, c.cashAfter) << c.cash << " on " << c.wanted;
        EXPECT_EQ(u.polygonZone->wantedCash, c.wanted) << "owed the same until the step lands";
        EXPECT_TRUE(u.g.stacking->isBusy);
        // Slightly more than the 0.1 s a step needs to land.
        u.g.Seconds(0.12f);
        EXPECT_FALSE(u.g.stacking->isBusy);
        // An overpaid pad has no price worth reading: with 30 owed and a step of 50, 30 - 50 =
        // -20, and the pad must be finishing instead.
        if (c.wantedAfter > 0)
            EXPECT_EQ(u.polygonZone->wantedCash, c.wantedAfter) << c.cash << " on " << c.wanted;
        else
            EXPECT_TRUE(u.polygonZone->refresh) << "paid up: finishing";
    }
}

TEST_F(UpgradeAreaTest, StepsFollowOneAnotherAndNoCashIsLost) {
    w.g.players->cashCount = 100000;
    // Large enough that at least 5000 stays owed through the whole test: five steps leave 15000,
    // so each step is 1000 and the remainder check below holds.
    w.gymZone->wantedCash = 20000;
    int most = 0;
    for (int i = 0; i < 30; ++i) {
        w.Stand(*w.gymZone, 1.0f / 60);
        // A bundle comes and goes within the loop, so the highest count is kept and not the last
        // one.
        most = std::max(most, w.Bundles());
        EXPECT_EQ(w.g.players->cashCount % 1000, 0) << "only whole steps of 1000 leave the player";
    }
    // Thirty stands of 1/60 s make half a second, room for four or five steps of 0.1 s.
    const int32_t paid = 100000 - w.g.players->cashCount;
    EXPECT_GE(paid, 4 * 1000);
    EXPECT_LE(paid, 5 * 1000) << "at most one step every 0.1 s";
    // The last step may still be on its way, its cash gone but the price not yet lowered; once it
    // lands, price and payments add up to 20000 again.
    w.g.Seconds(0.12f);
    EXPECT_EQ(w.gymZone->wantedCash + paid, 20000);
    EXPECT_GE(most, 1) << "a cash bundle hops on the pad at each step";
    w.g.Seconds(0.3f);
    EXPECT_EQ(w.Bundles(), 0) << "gone when its hop ends";
}

// Standing on a pad holds its frame and plate at a uniform 0.18; a busy stack keeps pulling them
// back to their resting shapes, so they pulse, and nothing is taken.
TEST_F(UpgradeAreaTest, ABusyPlayerPaysNothingAndThePadPulses) {
    w.g.players->cashCount = 0;
    // With no cash there is no step and no busy mark, so this shows the held shape alone, before
    // the pulsing is compared with it.
    w.Stand(*w.gymZone, 0.5f);
    EXPECT_NEAR(w.gymZone->border->transform().localScale().y, 0.18f, 1e-3f);
    EXPECT_NEAR(w.gymZone->backGround->transform().localScale().x, 0.18f, 1e-3f);
    w.g.players->cashCount = 1000;
    w.g.stacking->isBusy = true;
    w.Stand(*w.gymZone, 0.5f);
    EXPECT_EQ(w.g.players->cashCount, 1000);
    EXPECT_EQ(w.gymZone->wantedCash, 400);
    // Only an upper bound, since the value depends on where in its pulse the frame is read.
    EXPECT_LT(w.gymZone->border->transform().localScale().y, 0.175f);
    EXPECT_LT(w.gymZone->backGround->transform().localScale().x, 0.175f);
    // The frame is 0.18 wide both held and at rest, so its x does not pulse.
    EXPECT_NEAR(w.gymZone->border->transform().localScale().x, 0.18f, 1e-3f);
}

TEST_F(UpgradeAreaTest, SteppingOffGivesTheFrameAndPlateTheirRestingShapesBack) {
    w.g.players->cashCount = 0;
    w.Stand(*w.polygonZone, 0.5f);
    ASSERT_NEAR(w.polygonZone->backGround->transform().localScale().x, 0.18f, 1e-3f);
    w.polygonZone->OnZoneExit(*w.g.player->GetComponent<host::Collider>());
    // Time for both shapes to return to the scales the pad was built with: 0.18, 0.15, 0.15 for
    // the frame and 0.15, 0.18, 0.15 for the plate.
    w.g.Seconds(0.3f);
    const host::Vec3 frame = w.polygonZone->border->transform().localScale();
    const host::Vec3 plate = w.polygonZone->backGround->transform().localScale();
    EXPECT_NEAR(frame.x, 0.18f, 1e-3f);
    EXPECT_NEAR(frame.y, 0.15f, 1e-3f);
    EXPECT_NEAR(frame.z, 0.15f, 1e-3f);
    EXPECT_NEAR(plate.x, 0.15f, 1e-3f);
    EXPECT_NEAR(plate.y, 0.18f, 1e-3f);
    EXPECT_NEAR(plate.z, 0.15f, 1e-3f);
}

TEST_F(UpgradeAreaTest, FiveHeadsOnTheLineBlockThePadAndFourDoNot) {
    w.g.players->cashCount = 1000;
    // Five is the smallest count that blocks; the same line with one head fewer lets the pad take
    // cash.
    for (int i = 0; i < 5; ++i) w.g.line->HeadList.push_back(w.g.world.CreateObject("Head").ref());
    w.Stand(*w.gymZone, 0.5f);
    EXPECT_EQ(w.g.players->cashCount, 1000);
    w.g.line->HeadList.pop_back();
    // Ends before a second step can start, so exactly one step of 50 is gone.
    w.Stand(*w.gymZone, 0.05f);
    EXPECT_EQ(w.g.players->cashCount, 950);
}

// The helper worker pays creator zones from the player's cash with a busy mark of its own: one
// of its steps under way does not hold the player's pad.
TEST_F(UpgradeAreaTest, APayingHelperDoesNotHoldThePad) {
    host::GameObject& worker = w.g.world.CreateObject("Helper", &w.level->gameObject());
    auto* helper = worker.AddComponent<HelperSpecial>();
    // The level must know the helper, and the frame after this lets it begin, before its busy mark
    // is set by hand.
    w.level->helper = helper;
    w.g.Frames(1);
    w.g.players->cashCount = 1000;
    helper->isBusy = true;
    w.Stand(*w.gymZone, 0.05f);
    EXPECT_EQ(w.g.players->cashCount, 950);
}

// The level won while a step's cash is on its way: every tween stops, the cash goes back.
TEST_F(UpgradeAreaTest, AStepInFlightWhenTheLevelIsWonIsGivenBack) {
    w.g.players->cashCount = 23000;
    // At this price a step is 1000, which makes the cash 22000 while the step is on its way.
    w.gymZone->wantedCash = 20000;
    w.Stand(*w.gymZone, 0.05f);
    ASSERT_EQ(w.g.players->cashCount, 22000);
    // Comes before the level completes: with the tweens gone the step can no longer land, so the
    // cash and the busy mark must be restored by the level's end. The price was never lowered and
    // stays at 20000.
    host::Tweens::KillAll();
    w.g.levels->Debug_LevelComplete();
    EXPECT_EQ(w.g.players->cashCount, 23000);
    EXPECT_EQ(w.gymZone->wantedCash, 20000);
    EXPECT_FALSE(w.g.stacking->isBusy);
}

TEST_F(UpgradeAreaTest, OnlyThePlayerPaysAndNotWhileThePadFinishes) {
    w.g.players->cashCount = 1000;
    host::GameObject& other = w.g.world.CreateObject("Robot");
    other.SetTag("Robot");
    auto* volume = other.AddComponent<host::BoxCollider>();
    // The call goes straight to the pad with a collider that is not the player's, so the pad
    // itself has to tell them apart.
    w.gymZone->OnZoneStay(*volume);
    EXPECT_EQ(w.g.players->cashCount, 1000);
    // Set by hand to stand for a pad in its finish; the 0.3 s of standing would otherwise cover
    // several steps.
    w.gymZone->refresh = true;
    w.Stand(*w.gymZone, 0.3f);
    EXPECT_EQ(w.g.players->cashCount, 1000);
}

TEST_F(UpgradeAreaTest, ThePriceIsShownEveryFrame) {
    w.g.Frames(1);
    EXPECT_EQ(w.fieldZone->costText->text, "400");
    // Nothing announces the change; the text is expected to follow the field at the next frame.
    w.fieldZone->wantedCash = 123;
    w.g.Frames(1);
    EXPECT_EQ(w.fieldZone->costText->text, "123");
}

// Paid up: the gym camera takes the view with the player held, the pad goes, the gym is upgraded
// a second later and its limits rise; the player walks again three seconds after the payment.
TEST_F(UpgradeAreaTest, APaidGymPadToursTheGymAndUpgradesIt) {
    w.g.players->cashCount = 1000;
    w.gymZone->wantedCash = 50;
    // One step of 50 pays the pad, and the 0.12 s end just after it lands, so the times below
    // count roughly from the payment.
    w.Stand(*w.gymZone, 0.12f);
    EXPECT_EQ(w.g.players->cashCount, 950);
    EXPECT_TRUE(w.gymZone->refresh);
    // The pad is only switched off at this point, so its fields can still be read through gymZone.
    EXPECT_FALSE(w.gymZone->gameObject().activeSelf()) << "the pad goes";
    EXPECT_FALSE(w.gymZone->costText->gameObject().activeSelf());
    EXPECT_EQ(w.gymZone->costText->color, UpgradeArea::kWhite);
    EXPECT_TRUE(w.g.cameras->gymAreaCam->gameObject().activeSelf());
    EXPECT_FALSE(w.g.controller->canMove);
    // The waits add up: 0.8 s still Level1, 1.1 s Level2, 1.4 s the new limits, 2.1 s the camera
    // off, 3.1 s the player free to walk.
    w.g.Seconds(0.8f);
    EXPECT_EQ(w.gymHolder->gymLevel, GymLevel::Level1);
    w.g.Seconds(0.3f);
    EXPECT_EQ(w.gymHolder->gymLevel, GymLevel::Level2);
    w.g.Seconds(0.3f);
    EXPECT_EQ(w.g.limits->gymmingLimit, 9);
    EXPECT_EQ(w.g.limits->gymWaitingLimit, 16);
    w.g.Seconds(0.7f);
    EXPECT_FALSE(w.g.cameras->gymAreaCam->gameObject().activeSelf()) << "the tour lasts 2 s";
    w.g.Seconds(1.0f);
    EXPECT_TRUE(w.g.controller->canMove);
    EXPECT_EQ(w.polygonHolder->polygonLevel, PolygonLevel::Level1) << "the other stations stay";
    EXPECT_EQ(w.fieldHolder->attackFieldLevel, AttackFieldLevel::Level1);
}

TEST_F(UpgradeAreaTest, APaidPolygonPadUpgradesThePolygon) {
    w.g.players->cashCount = 1000;
    // Less than one step, so a single landing is enough to finish the pad.
    w.polygonZone->wantedCash = 10;
    w.Stand(*w.polygonZone, 0.12f);
    EXPECT_TRUE(w.g.cameras->shootingAreaCam->gameObject().activeSelf());
    EXPECT_FALSE(w.polygonZone->gameObject().activeSelf());
    w.g.Seconds(1.5f);
    EXPECT_EQ(w.polygonHolder->polygonLevel, PolygonLevel::Level2);
    EXPECT_EQ(w.g.limits->polygonningLimit, 10);
    EXPECT_EQ(w.g.limits->polygonWaitingLimit, 16);
    EXPECT_EQ(w.gymHolder->gymLevel, GymLevel::Level1);
}

// The attack field: the first price steps it to Level2 ("GetUpgrade" once) and the pad asks its
// second price in orange; the second steps it to Level3 and the pad goes.
TEST_F(UpgradeAreaTest, TheAttackFieldPadTakesTwoPricesForTwoSteps) {
    // Kept because the pad is destroyed at the end of the test; fieldZone is a raw pointer and
    // could not tell that it is gone.
    const host::Ref<host::GameObject> pad = w.fieldZone->gameObjectRef();
    w.g.players->cashCount = 5000;
    // 400 owed takes eight steps of 50, about 0.8 s, so the pad is already finishing when the 1.5
    // s are over.
    w.Stand(*w.fieldZone, 1.5f);
    EXPECT_TRUE(w.fieldZone->refresh);
    EXPECT_TRUE(w.g.cameras->attackFieldCam->gameObject().activeSelf());
    EXPECT_TRUE(w.g.controller->canMove) << "the attack field's tour does not hold the player";
    EXPECT_TRUE(w.fieldZone->gameObject().activeSelf()) << "the pad stays";
    const int32_t afterFirst = w.g.players->cashCount;
    EXPECT_EQ(afterFirst, 5000 - 400);
    w.Stand(*w.fieldZone, 0.6f);
    EXPECT_EQ(w.fieldHolder->attackFieldLevel, AttackFieldLevel::Level2);
    EXPECT_EQ(w.counter->count, 1);
    EXPECT_EQ(w.g.players->cashCount, afterFirst) << "no cash taken while finishing";
    // Passed without stays, so the second price is read before any of it is paid.
    w.g.Seconds(1.0f);
    EXPECT_FALSE(w.fieldZone->refresh);
    EXPECT_EQ(w.fieldZone->wantedCash, 600) << "the second price";
    EXPECT_TRUE(w.fieldZone->costText->gameObject().activeSelf());
    EXPECT_EQ(w.fieldZone->costText->color, UpgradeArea::kOrange);
    // 600 goes in two steps of 75 (600, 525, 450) and nine of 50, exactly 600 in about 1.1 s; the
    // rest of the 3 s covers the level step.
    w.Stand(*w.fieldZone, 3.0f);
    EXPECT_EQ(w.g.players->cashCount, afterFirst - 600);
    EXPECT_EQ(w.fieldHolder->attackFieldLevel, AttackFieldLevel::Level3);
    EXPECT_EQ(w.counter->count, 2);
    w.g.Seconds(1.0f);
    EXPECT_FALSE(pad.alive()) << "gone after the last step";
    EXPECT_EQ(w.counter->count, 2);
}

TEST(UpgradeAreaTutorial, ThePaidPadsArrowGoesInTheSecondTutorial) {
    // Built with the tutorial flag, which adds the three arrows; the fixture's world has none, so
    // this is a plain TEST.
    UpgradeWorld w(true);
    w.g.players->cashCount = 5000;
    w.gymZone->wantedCash = 50;
    w.fieldZone->wantedCash = 50;
    w.Stand(*w.gymZone, 0.12f);
    w.Stand(*w.fieldZone, 0.12f);
    EXPECT_FALSE(w.level->arrowGymZone->activeSelf());
    // The polygon pad was not paid, so its arrow has to stay: a pad removes its own arrow only.
    EXPECT_TRUE(w.level->arrowPolygonZone->activeSelf());
    EXPECT_FALSE(w.level->arrowAttackZone->activeSelf());
}

TEST(UpgradeAreaTutorial, OtherLevelsLeaveArrowsAlone) {
    UpgradeWorld w;
    host::GameObject& arrow = w.g.world.CreateObject("Arrow", &w.level->gameObject());
    w.level->arrowGymZone = arrow.ref();
    w.g.players->cashCount = 5000;
    w.gymZone->wantedCash = 50;
    w.Stand(*w.gymZone, 0.12f);
    // Proves that the pad was paid, so the arrow below was left standing by a finished pad and not
    // by an idle one.
    EXPECT_TRUE(w.gymZone->refresh);
    EXPECT_TRUE(arrow.activeSelf());
}

}  // namespace
}  // namespace upgradetest
