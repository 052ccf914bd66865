/*
 * Drives the helper pad through payment, finishing and level end, and reads the results back from
 * the shared player, helper and line objects. Time moves only when a test asks for it: a stay is
 * reported by calling OnZoneStay, then a frame is run, so each test decides how many stays fall
 * into a step. A step takes the player's cash at once and lowers the pad's price when it lands
 * about 0.1 s later. Because of that gap, many tests check the cash right after a stay but let
 * time pass before they rely on the price.
 */
#include <gtest/gtest.h>

#include <string>

#include "HelperWorld.h"
#include "host/tween/Tweens.h"

namespace helpertest {
namespace {

constexpr host::Color kOrange{229.0f / 255, 135.0f / 255, 17.0f / 255, 1};

class HelperZoneTest : public ::testing::Test {
protected:
    // The collider has to be on the stacking object before a test stands the player on the pad,
    // since both standing helpers dereference the result of GetComponent unchecked. The same
    // object is named as the player before Begin runs.
    HelperZoneTest() {
        w.stacking->gameObject().AddComponent<host::BoxCollider>();
        w.players->player = w.stacking->gameObjectRef();
        w.Begin();
    }
    // The player standing on the pad: the physics reports a stay on every step; here once a frame.
    void PlayerStands(float seconds) {
        host::Collider& player = *w.stacking->GetComponent<host::Collider>();
        // Adding 0.5 before the cast rounds to the nearest frame, so a quotient such as 2.9999
        // still gives three frames and not two.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            // The stay comes before the frame, so the frame that follows already runs with what
            // the stay started.
            w.zone->OnZoneStay(player);
            w.Frames(1);
        }
    }
    // Stands until the pad has nothing more to ask, at most `limit` seconds; the seconds it took.
    float StandUntilPaid(float limit) {
        host::Collider& player = *w.stacking->GetComponent<host::Collider>();
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            // Tested before the stay, so once the pad is finishing it gets no further stay from
            // here. A pad that is already finishing gives 0; one that never gets there gives
            // `limit`.
            if (w.zone->refresh) return static_cast<float>(i) * kFrame;
            w.zone->OnZoneStay(player);
            w.Frames(1);
        }
        return limit;
    }
    HelperWorld w;
};

TEST(HelperZoneStep, GrowsWithWhatIsStillOwed) {
    struct Case {
        int32_t owed, step;
    };
    // The values sit in pairs on both sides of each threshold: 499 still gives 10 and 500 gives
    // 20, so a threshold belongs to the larger step.
    const Case cases[] = {{1, 10},    {499, 10},   {500, 20},   {1499, 20},  {1500, 40},
                          {2999, 40}, {3000, 300}, {4999, 300}, {5000, 500}, {90000, 500}};
    for (const Case& c : cases) EXPECT_EQ(HelperZoneSpecial::Step(c.owed), c.step) << c.owed;
}

TEST_F(HelperZoneTest, BuyingTheHelperTakesTheCashInStepsThenRaisesItAndAsksTheNextPrice) {
    EXPECT_EQ(w.zone->wantedCash, 200) << "the first price at begin";
    w.players->cashCount = 500;
    // 200 owed stays below 500 throughout, so each step is 10: 200 / 10 = 20 steps, 2.0 s of
    // paying plus 0.2 s to finish, 2.2 s in all.
    const float took = StandUntilPaid(5);
    EXPECT_NEAR(took, 20 * 0.1f + 0.2f, 0.25f) << "twenty steps of 10, and the finish 0.2 s after the last";
    EXPECT_EQ(w.players->cashCount, 300);
    EXPECT_EQ(w.zone->wantedCash, 0);
    EXPECT_FALSE(w.zone->costText->gameObject().activeSelf()) << "the price hides while it finishes";
    EXPECT_EQ(w.helper->helperLevel, HelperLevel::Disabled) << "the camera looks first";
    // This stand and the next one bracket the purchase: 1.4 s after the pad began finishing the
    // helper is still disabled, at 1.6 s it has its level.
    PlayerStands(1.4f);
    EXPECT_EQ(w.helper->helperLevel, HelperLevel::Disabled);
    EXPECT_EQ(w.players->cashCount, 300) << "a finishing pad takes nothing";
    PlayerStands(0.2f);
    EXPECT_EQ(w.helper->helperLevel, HelperLevel::Level1) << "bought 1.5 s after the last step";
    EXPECT_TRUE(w.helper->active);
    PlayerStands(0.5f);
    EXPECT_EQ(w.players->cashCount, 300);
    // Time passes without a stay here. With 300 left in hand, a reported stay could start paying
    // the new price before the 400 is read.
    w.Seconds(0.6f);
    EXPECT_EQ(w.zone->wantedCash, 400) << "then the second level's price";
    EXPECT_FALSE(w.zone->refresh);
    EXPECT_TRUE(w.helper->rotCheck);
    EXPECT_TRUE(w.zone->costText->gameObject().activeSelf());
    EXPECT_EQ(w.zone->costText->color, kOrange);
    EXPECT_EQ(w.zone->costText->text, "400");
}

TEST_F(HelperZoneTest, APlayerWithLessThanAStepPaysAllHeHolds) {
    w.players->cashCount = 7;
    // The step would be 10 but only 7 is held, so 7 is taken and 200 - 7 = 193 stays owed. The
    // busy mark must clear after such a short step too.
    PlayerStands(0.5f);
    EXPECT_EQ(w.players->cashCount, 0);
    EXPECT_EQ(w.zone->wantedCash, 193);
    EXPECT_FALSE(w.stacking->isBusy);
}

TEST_F(HelperZoneTest, ABusyPlayerOrAFullLineTakesNothingAPayingHelperDoesNotHoldIt) {
    w.players->cashCount = 500;
    w.stacking->isBusy = true;
    PlayerStands(0.5f);
    EXPECT_EQ(w.players->cashCount, 500);
    EXPECT_NEAR(w.zone->border->transform().localScale().y, 0.15f, 0.01f) << "the frame shows it is waiting";
    w.stacking->isBusy = false;
    w.helper->isBusy = true;
    // Shorter than the 0.1 s of a step, so exactly one step of 10 is taken: 500 - 10 = 490.
    PlayerStands(0.05f);
    EXPECT_EQ(w.players->cashCount, 490) << "the helper paying a creator zone has its own busy mark";
    w.helper->isBusy = false;
    // Lets the step under way land before the price is set back to 200; landing later, it would
    // lower the fresh price and break the check for 200 below.
    w.Seconds(0.2f);
    w.players->cashCount = 500;
    w.zone->wantedCash = 200;
    for (int i = 0; i < 5; ++i) w.line->HeadList.push_back(w.world.CreateObject("LineHead").ref());
    PlayerStands(0.5f);
    EXPECT_EQ(w.players->cashCount, 500);
    EXPECT_EQ(w.zone->wantedCash, 200);
    // Five heads block the pad and four do not, so removing one is enough to open it again.
    w.line->HeadList.pop_back();
    PlayerStands(0.5f);
    EXPECT_LT(w.players->cashCount, 500) << "with four heads it takes cash again";
}

TEST_F(HelperZoneTest, ThePadsStepsAndTheCreatorZonesPaymentsTakeTurns) {
    w.players->cashCount = 500;
    host::Collider& player = *w.stacking->GetComponent<host::Collider>();
    host::Collider& head = *w.headZone->GetComponent<host::Collider>();
    int both = 0;
    for (int i = 0; i < 90; ++i) {
        w.zone->OnZoneStay(player);
        // Read between the two calls: it has to show whether the pad holds the player's mark at
        // the moment the creator zone is offered its stay.
        const bool padStep = w.stacking->isBusy;
        const int32_t before = w.headZone->wantedCash;
        w.stacking->OnZoneStay(head);
        // Counts the frames in which the pad held the mark and the creator zone's price moved all
        // the same; one such frame fails the test.
        both += padStep && w.headZone->wantedCash != before;
        w.Frames(1);
    }
    EXPECT_EQ(both, 0);
    // Shows that the pad was really paid during the 90 frames, so the zero above does not come
    // from a pad that took nothing.
    EXPECT_LT(w.zone->wantedCash, 200);
}

TEST_F(HelperZoneTest, ItsCashBundleGoesWithTheLevelAndItsFrameRestsWhenThePlayerLeaves) {
    w.players->cashCount = 500;
    PlayerStands(0.15f);
    int bundles = 0;
    // A bundle already marked for destruction may still be listed among the children, so it is
    // left out of the count.
    for (host::GameObject* c : w.level->children()) bundles += c->name() == "DropCash" && !c->destroying();
    EXPECT_EQ(bundles, 1) << "spawned under the current level";
    w.players->cashCount = 0;  // standing on, paying nothing: the frame and plate held at 0.18
    PlayerStands(0.4f);
    EXPECT_NEAR(w.zone->border->transform().localScale().y, 0.18f, 1e-3f);
    w.zone->OnZoneExit(*w.stacking->GetComponent<host::Collider>());
    w.Seconds(0.3f);
    EXPECT_NEAR(w.zone->border->transform().localScale().y, 0.15f, 1e-3f) << "the frame flat again";
    EXPECT_NEAR(w.zone->border->transform().localScale().x, 0.18f, 1e-3f);
    EXPECT_NEAR(w.zone->backGround->transform().localScale().x, 0.15f, 1e-3f) << "the plate inside it";
    EXPECT_NEAR(w.zone->backGround->transform().localScale().y, 0.18f, 1e-3f);
}

// A level that ends while a step's cash is on its way (its tweens killed) gives that cash back
// and frees the player; a step whose level ended without its tweens killed lands on nothing.
TEST_F(HelperZoneTest, AStepInFlightWhenTheLevelEndsIsGivenBack) {
    struct Case {
        const char* what;
        bool killTweens;
    };
    // Two ways of ending the level times three payers make six runs. Each builds its own world and
    // repeats the fixture's setup, so no cash or busy mark carries over; the fixture's `w` is not
    // used.
    for (const Case c : {Case{"won", true}, Case{"finished, tweens running", false}}) {
        for (const char* payer : {"helper pad", "creator zone", "helper in a creator zone"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + payer);
            HelperWorld u;
            u.stacking->gameObject().AddComponent<host::BoxCollider>();
            u.players->player = u.stacking->gameObjectRef();
            u.Begin();
            u.players->cashCount = 1000;
            u.zone->wantedCash = 3000;  // a step of 300
            const std::string kind = payer;
            if (kind == "helper pad") u.zone->OnZoneStay(*u.stacking->GetComponent<host::Collider>());
            if (kind == "creator zone") u.stacking->OnZoneStay(*u.headZone->GetComponent<host::Collider>());
            if (kind == "helper in a creator zone")
                u.helper->OnZoneStay(*u.headZone->GetComponent<host::Collider>());
            ASSERT_LT(u.players->cashCount, 1000) << "the step's cash is taken";
            // Long enough for the step to be under way, too short for it to land.
            u.Frames(2);
            // Killed before the level completes, so the cash can only come back through the
            // level's end and not through a landing.
            if (c.killTweens) host::Tweens::KillAll();
            u.levels->Debug_LevelComplete();
            EXPECT_EQ(u.players->cashCount, 1000);
            EXPECT_FALSE(u.stacking->isBusy) << "the busy mark clears at the level's end";
            // Gives a tween that still runs the time to reach its end. The cash must then be
            // neither returned twice nor taken from the pad's or the zone's price.
            u.Seconds(0.5f);
            EXPECT_EQ(u.players->cashCount, 1000);
            EXPECT_EQ(u.zone->wantedCash, 3000) << "nothing landed on the pad";
            EXPECT_EQ(u.headZone->wantedCash, 10) << "nothing landed in the zone";
            if (!c.killTweens) {
                EXPECT_FALSE(u.helper->isBusy) << "its step ended on nothing";
            }
        }
    }
}

TEST_F(HelperZoneTest, ThreePurchasesGiveThreeLevelsAndThenThePadReadsMax) {
    w.players->cashCount = 5000;
    const HelperLevel expected[] = {HelperLevel::Level1, HelperLevel::Level2, HelperLevel::Level3};
    const int32_t prices[] = {200, 400, 800};
    for (int i = 0; i < 3; ++i) {
        const int32_t before = w.players->cashCount;
        EXPECT_EQ(w.zone->wantedCash, prices[i]);
        // The longest wait is for 800: 16 steps of 20 bring it to 480, then 48 steps of 10 clear
        // it, 64 steps or about 6.4 s, well within 30. No step overshoots, so the cash spent
        // equals the price.
        StandUntilPaid(30);
        EXPECT_EQ(before - w.players->cashCount, prices[i]) << i;
        // Covers the finish, the purchase and the next price, without stays, so the next round
        // finds its price untouched.
        w.Seconds(2.6f);
        EXPECT_EQ(w.helper->helperLevel, expected[i]) << i;
    }
    EXPECT_EQ(w.zone->costText->text, "MAX");
    EXPECT_EQ(w.zone->wantedCash, 0);
    const int32_t left = w.players->cashCount;
    PlayerStands(1);
    EXPECT_EQ(w.players->cashCount, left) << "nothing more to buy";
    EXPECT_EQ(w.zone->costText->text, "MAX") << "the frame no longer rewrites it";
    EXPECT_EQ(w.helper->helperLevel, HelperLevel::Level3);
}

}  // namespace
}  // namespace helpertest
