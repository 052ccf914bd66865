/*
 * Checks how the player pays zones and picks up cash, with the tests themselves calling OnZoneStay
 * and OnZoneExit on the stacking actor and letting frames pass in between. Cash leaves the
 * player's count, flies as bundles and lowers the zone's wantedCash until the zone goes into
 * refresh. LineWorld holds the state these objects share, and a new one is built for each test, so
 * nothing carries over. The tests at the end drive small actors through level events, the cash
 * count or key presses instead of zones.
 */
#include <gtest/gtest.h>

#include "LineWorld.h"
#include "game/common/CustomManagerEvents.h"
#include "game/production/GoldSetterActor.h"
#include "game/production/ItemControllerActor.h"
#include "game/production/SpaceForSpawnActor.h"
#include "host/input/Input.h"
#include "host/physics/SphereCollider.h"
#include "host/tween/Tweens.h"
#include "host/ui/Text.h"

namespace linetest {
namespace {

// The player standing in a zone: the physics reports a stay on every step; here once a frame.
class PlayerZoneTest : public ::testing::Test {
protected:
    PlayerZoneTest() { w.Begin(); }
    void Stand(host::Component& zone, float seconds) {
        // The collider is dereferenced without a check, so the zone passed in must carry one.
        host::Collider& volume = *zone.GetComponent<host::Collider>();
        // Adding 0.5 rounds to the nearest whole frame; plain truncation would lose a frame
        // whenever the division lands just under an integer.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            w.stacking->OnZoneStay(volume);
            w.Frames(1);
        }
    }
    int Bundles() {
        int n = 0;
        // Cash bundles are children of the level; one already marked for destruction is not
        // counted, even if it is still in the child list.
        for (host::GameObject* c : w.level->children()) n += c->name() == "Cash" && !c->destroying();
        return n;
    }
    LineWorld w;
};

TEST_F(PlayerZoneTest, TwentyFiveCashPayTheHeadZoneInAboutASecond) {
    w.players->cashCount = 25;
    int most = 0, paidAt = -1;
    host::Collider& volume = *w.headZone->GetComponent<host::Collider>();
    // The loop stops at the first frame that finds the zone in refresh, so paidAt is a frame index
    // from 0. If 120 frames pass without that, it stays -1 and the ASSERT below ends the test.
    for (int frame = 0; frame < 120 && paidAt < 0; ++frame) {
        w.stacking->OnZoneStay(volume);
        w.Frames(1);
        most = std::max(most, Bundles());
        if (w.headZone->refresh) paidAt = frame;
    }
    ASSERT_GE(paidAt, 0);
    EXPECT_NEAR(paidAt * kFrame, 1.1f, 0.2f);
    // The price is 10, so 25 - 10 = 15; stopping at the payment keeps a second price from being
    // started.
    EXPECT_EQ(w.players->cashCount, 15);
    EXPECT_EQ(w.line->HeadList.size(), 1u);
    EXPECT_GE(most, 1) << "cash bundles fly into the zone";
    w.Seconds(0.5f);
    EXPECT_EQ(Bundles(), 0) << "each bundle is gone 0.2 s after it was thrown";
}

TEST_F(PlayerZoneTest, ThreeCashStopTheNumberAtSeven) {
    w.players->cashCount = 3;
    // Two seconds is far longer than three units need, so 10 - 3 = 7 is where the number rests,
    // not a value caught on the way down.
    Stand(*w.headZone, 2);
    EXPECT_EQ(w.headZone->wantedCash, 7);
    EXPECT_EQ(w.players->cashCount, 0);
    EXPECT_FALSE(w.stacking->isBusy);
}

TEST_F(PlayerZoneTest, AFullListRefusesPaymentsAndFourInItDoNot) {
    w.players->cashCount = 100;
    // Plain objects without a leg component fill the list, since the refusal depends on how many
    // entries it has: five block payment, four let it through.
    for (int i = 0; i < 5; ++i) w.line->LegList.push_back(w.world.CreateObject("leg").ref());
    Stand(*w.legZone, 1);
    EXPECT_EQ(w.legZone->wantedCash, 10);
    EXPECT_EQ(w.players->cashCount, 100);
    w.line->LegList.pop_back();
    Stand(*w.legZone, 0.5f);
    EXPECT_LT(w.legZone->wantedCash, 10);
}

TEST_F(PlayerZoneTest, ARestingZoneTakesNoCash) {
    w.players->cashCount = 100;
    // Setting refresh by hand puts the zone into its rest without paying for a part first.
    w.bodyZone->refresh = true;
    Stand(*w.bodyZone, 0.5f);
    EXPECT_EQ(w.players->cashCount, 100);
}

TEST_F(PlayerZoneTest, APickupAddsTwentyAfterTwoTenthsOfASecondAndOnlyOneFliesAtATime) {
    w.players->cashCount = 0;
    auto drop = [&](const char* name) -> host::GameObject& {
        host::GameObject& d = w.world.CreateObject(name, w.level);
        d.SetTag("Collectible");
        d.transform().SetPosition({9, 0, 60});
        d.AddComponent<host::SphereCollider>()->isTrigger = true;
        return d;
    };
    host::GameObject& first = drop("Drop1");
    host::GameObject& second = drop("Drop2");
    w.stacking->OnZoneStay(*first.GetComponent<host::Collider>());
    // This touch comes while the first drop is still in flight and must be ignored, not queued:
    // the total ends at 20, not 40.
    w.stacking->OnZoneStay(*second.GetComponent<host::Collider>());
    w.Seconds(0.15f);
    EXPECT_EQ(w.players->cashCount, 0);
    // Together with the 0.15 s above this makes 0.25 s, just past the 0.2 s flight.
    w.Seconds(0.1f);
    EXPECT_EQ(w.players->cashCount, 20);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf()) << "touched while the first was in flight: left where it was";
    EXPECT_FALSE(w.stacking->isCollected);
}

// A new level is built while a payment waits (the player won standing in a zone): the build stops
// every tween, and the player must still be able to pay in the new level.
TEST_F(PlayerZoneTest, ALevelBuiltWhileAPaymentWaitsLeavesThePlayerFreeToPay) {
    w.players->cashCount = 100;
    auto* levels = w.world.CreateObject("Builder").AddComponent<Pusher<Vantoro::Managers::LevelManager>>();
    w.Frames(1);
    w.stacking->OnZoneStay(*w.headZone->GetComponent<host::Collider>());
    ASSERT_TRUE(w.stacking->isBusy);
    // The waiting payment can no longer finish once its tween is killed, so isBusy has to be
    // cleared by the InitLevel event; otherwise the player could never pay again.
    host::Tweens::KillAll();
    levels->Send("InitLevel");
    EXPECT_FALSE(w.stacking->isBusy);
    EXPECT_FALSE(w.stacking->isCollected);
    Stand(*w.headZone, 0.5f);
    // The first payment can account for one unit, 100 to 99. Only a count below 99 proves that a
    // unit was paid after the build.
    EXPECT_LT(w.players->cashCount, 99);
}

TEST_F(PlayerZoneTest, LeavingAZoneShrinksItsFrameBack) {
    // The exit is sent with no stay before it, so the frame must reach its resting scale from
    // whatever size it had.
    w.stacking->OnZoneExit(*w.armZone->GetComponent<host::Collider>());
    w.Seconds(0.3f);
    EXPECT_TRUE(Near(w.armZone->border->transform().localScale(), host::Vec3(0.18f, 0.15f, 0.15f), 1e-4f));
    EXPECT_TRUE(
        Near(w.armZone->backGround->transform().localScale(), host::Vec3(0.15f, 0.18f, 0.15f), 1e-4f));
}

TEST_F(PlayerZoneTest, TheStackingActorIsThePlayer) {
    EXPECT_EQ(w.players->player.Get(), &w.stacking->gameObject());
}

TEST(SmallPiecesTest, ItemsGoWhenTheLevelFinishesWonOrLost) {
    for (bool won : {true, false}) {
        LineWorld w;
        host::GameObject& itemObject = w.world.CreateObject("Item");
        itemObject.AddComponent<ItemControllerActor>();
        // A Ref is kept instead of the reference because the object is destroyed during the test,
        // and alive() can still be asked afterwards.
        const host::Ref<host::GameObject> item = itemObject.ref();
        host::GameObject& other = w.world.CreateObject("Other");
        auto* finisher =
            w.world.CreateObject("Finisher").AddComponent<Pusher<Vantoro::Managers::LevelManager>>();
        // This frame lets the new components begin, so that the item is already listening when
        // FinishLevel is sent.
        w.Frames(1);
        finisher->Send("FinishLevel", won, 0.2f);
        w.Frames(1);
        EXPECT_FALSE(item.alive()) << won;
        EXPECT_TRUE(other.ref().alive());
    }
}

TEST(SmallPiecesTest, TheCashTextFollowsTheCashWithinAFrame) {
    LineWorld w;
    host::GameObject& label = w.world.CreateObject("Txt_Cash");
    auto* text = label.AddComponent<host::Text>();
    label.AddComponent<GoldSetterActor>();
    // The values cover a fall by one, a rise by 20 and an empty purse, which must show "0" and not
    // a blank text.
    for (int cash : {500, 499, 519, 0}) {
        w.players->cashCount = cash;
        w.Frames(1);
        EXPECT_EQ(text->text, std::to_string(cash));
    }
}

// Stands in for whoever answers robot orders: it counts the events and ignores their arguments.
class RobotOrders : public Vantoro::ManagerFramework::Actor<ProductionLineManager> {
public:
    int orders = 0;
    void OnRobotCreate(const host::Args&) { ++orders; }
    MECH_FIELDS(RobotOrders, Vantoro::ManagerFramework::Actor<ProductionLineManager>)

protected:
    void MB_Listen(bool status) override {
        if (status) On<&RobotOrders::OnRobotCreate>(Manager(), CustomManagerEvents::OnRobotCreate);
    }
};

TEST(SmallPiecesTest, EachPressOfQOrdersExactlyOneRobot) {
    LineWorld w;
    host::Input input(w.world);
    w.world.CreateObject("Q").AddComponent<SpaceForSpawnActor>();
    auto* orders = w.world.CreateObject("Orders").AddComponent<RobotOrders>();
    w.Frames(1);
    for (int press = 1; press <= 2; ++press) {
        input.QueueKeyPress("Q");
        // Five frames per press give a repeated order time to show up; the count must equal the
        // number of presses so far, 1 and then 2.
        w.Frames(5);
        EXPECT_EQ(orders->orders, press);
    }
}

}  // namespace
}  // namespace linetest
