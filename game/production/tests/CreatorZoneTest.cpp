/*
 * Checks what a creator zone shows and publishes as its price changes, and how paid zones move the
 * tutorial on. A counting actor listens on the production line's bus beside the real spawners, so
 * publications can be counted while parts still appear in the lists. The tests set wantedCash
 * directly instead of having the player pay, then run a frame so that the zone notices.
 */
#include <gtest/gtest.h>

#include "LineWorld.h"
#include "game/production/CreatorZone.h"
#include "host/physics/Collider.h"

namespace linetest {
namespace {

// Counts the creation events on the line's bus.
class EventCounter : public Vantoro::ManagerFramework::Actor<ProductionLineManager> {
public:
    // The counts run from the moment the actor is added and are not reset, so a test compares
    // totals.
    int heads = 0, bodies = 0, arms = 0, legs = 0;
    host::Ref<host::Component> lastZone;
    void OnHead(const host::Args& args) {
        ++heads;
        lastZone = host::Arg(args, 0).AsComponentRef();
    }
    void OnBody(const host::Args&) { ++bodies; }
    void OnArm(const host::Args&) { ++arms; }
    void OnLeg(const host::Args&) { ++legs; }
    MECH_FIELDS(EventCounter, Vantoro::ManagerFramework::Actor<ProductionLineManager>)

protected:
    void MB_Listen(bool status) override {
        if (!status) return;
        On<&EventCounter::OnHead>(Manager(), "OnHeadCreate");
        On<&EventCounter::OnBody>(Manager(), "OnBodyCreate");
        On<&EventCounter::OnArm>(Manager(), "OnArmCreate");
        On<&EventCounter::OnLeg>(Manager(), "OnLegCreate");
    }
};

class CreatorZoneTest : public ::testing::Test {
protected:
    CreatorZoneTest() {
        w.Begin();
        // Added after Begin has run its frame, so events of that frame are not counted. It has to
        // be listening as soon as it is added, because one test publishes without running a frame.
        events = w.world.CreateObject("Events").AddComponent<EventCounter>();
    }
    // Child 1 is the number in the zones LineWorld builds; a zone without a text there would be a
    // null dereference.
    host::TextMesh3D& Text(host::Component& zone) {
        return *CreatorZone::Child(zone, 1)->GetComponent<host::TextMesh3D>();
    }
    LineWorld w;
    EventCounter* events = nullptr;
};

TEST_F(CreatorZoneTest, PaidUpZonePublishesOnceRestsOneSecondAndAsksTenAgain) {
    HeadCreatorAreaActor& zone = *w.headZone;
    EXPECT_EQ(zone.wantedCash, 10);
    EXPECT_EQ(zone.border.Get(), CreatorZone::Child(zone, 0));
    EXPECT_EQ(zone.backGround.Get(), CreatorZone::Child(zone, 2));
    zone.wantedCash = 3;
    w.Frames(1);
    EXPECT_EQ(Text(zone).text, "3");
    EXPECT_EQ(Text(zone).color, CreatorZone::kOrange);
    zone.wantedCash = 0;
    w.Frames(1);
    EXPECT_EQ(events->heads, 1);
    EXPECT_EQ(events->lastZone, zone.Self()) << "the paid zone is the one argument";
    EXPECT_TRUE(zone.refresh);
    EXPECT_FALSE(Text(zone).gameObject().activeSelf());
    EXPECT_EQ(w.line->HeadList.size(), 1u) << "the spawner answered with a head";
    // The checks at 0.9 and 1.05 seconds bracket the rest of one second. The price stays at 0 in
    // between, so a zone that looked at the price alone would publish again on every resting
    // frame.
    w.Seconds(0.9f);
    EXPECT_EQ(events->heads, 1) << "exactly one event while resting";
    EXPECT_EQ(zone.wantedCash, 0);
    w.Seconds(0.15f);
    EXPECT_FALSE(zone.refresh);
    EXPECT_EQ(zone.wantedCash, 10);
    EXPECT_TRUE(Text(zone).gameObject().activeSelf());
    EXPECT_EQ(Text(zone).text, "10");
    EXPECT_EQ(Text(zone).color, CreatorZone::kOrange);
}

TEST_F(CreatorZoneTest, APriceBelowZeroCountsAsPaidUp) {
    // A zone that tested for exactly zero would stay stuck at -1. The new price is the full 10,
    // with the extra unit not carried over to make 9.
    w.bodyZone->wantedCash = -1;
    w.Frames(1);
    EXPECT_EQ(events->bodies, 1);
    w.Seconds(1.1f);
    EXPECT_EQ(w.bodyZone->wantedCash, 10);
}

TEST_F(CreatorZoneTest, AFullListTurnsThePriceWhiteAndOrangeAgainOnceAPartLeaves) {
    // Five entries make the list full. Bare objects are enough here, and removing one brings it to
    // four, which opens the zone to payment colour again.
    for (int i = 0; i < 5; ++i) w.line->ArmList.push_back(w.world.CreateObject("arm").ref());
    w.armZone->wantedCash = 7;
    w.Frames(1);
    EXPECT_EQ(Text(*w.armZone).color, CreatorZone::kWhite);
    EXPECT_EQ(Text(*w.armZone).text, "7");
    w.line->ArmList.pop_back();
    w.Frames(1);
    EXPECT_EQ(Text(*w.armZone).color, CreatorZone::kOrange);
}

TEST_F(CreatorZoneTest, TriggeredPublishesWithoutPayment) {
    w.legZone->wantedCash = 4;
    // No frame runs in this test, so the counts show that each event goes out inside the Triggered
    // call itself.
    w.legZone->Triggered();
    w.armZone->Triggered();
    w.headZone->Triggered();
    EXPECT_EQ(events->legs, 1);
    EXPECT_EQ(events->arms, 1);
    EXPECT_EQ(events->heads, 1);
    EXPECT_EQ(w.legZone->wantedCash, 4);
    EXPECT_FALSE(w.legZone->refresh);
}

TEST_F(CreatorZoneTest, ThePlayerEnlargesTheFrameAndAHelperOnlyWhileTheZoneCollects) {
    host::GameObject& helper = w.world.CreateObject("Helper");
    helper.SetTag("Helper");
    auto* helperVolume = helper.AddComponent<host::BoxCollider>();
    // While the zone rests, the expected scales are uneven, with 0.18 on one axis only. The same
    // call after refresh is cleared has to bring both objects to an even 0.18.
    w.headZone->refresh = true;
    w.headZone->OnZoneStay(*helperVolume);
    w.Seconds(0.3f);
    EXPECT_TRUE(Near(w.headZone->border->transform().localScale(), host::Vec3(0.18f, 0.15f, 0.15f), 1e-4f));
    EXPECT_TRUE(
        Near(w.headZone->backGround->transform().localScale(), host::Vec3(0.15f, 0.18f, 0.15f), 1e-4f));
    w.headZone->refresh = false;
    w.headZone->OnZoneStay(*helperVolume);
    w.Seconds(0.3f);
    EXPECT_TRUE(Near(w.headZone->border->transform().localScale(), host::Vec3(0.18f, 0.18f, 0.18f), 1e-4f));
    EXPECT_TRUE(
        Near(w.headZone->backGround->transform().localScale(), host::Vec3(0.18f, 0.18f, 0.18f), 1e-4f));
}

// The first tutorial opens the zones one by one: five parts of a kind, then the next zone.
TEST_F(CreatorZoneTest, TheTutorialOpensTheZonesOneByOneThenTheGymButton) {
    w.special->tutorialLevel = true;
    host::GameObject& gym = w.world.CreateObject("GymButton");
    auto* gymVolume = gym.AddComponent<host::BoxCollider>();
    // The button starts closed, as the later zones do below, so that its opening can be seen.
    gymVolume->SetEnabled(false);
    w.special->gymButton = gym.AddComponent<ButtonSpecial>();
    // Pointers to members let one loop check all four zones, though each has its own counter and
    // arrows in LevelSpecial.
    struct Step {
        host::Component* zone;
        int32_t LevelSpecial::*counter;
        host::Ref<host::GameObject> LevelSpecial::*arrowHere;
        host::Ref<host::GameObject> LevelSpecial::*arrowNext;
        host::Collider* next;
    };
    auto arrow = [&](const char* name, bool on) {
        host::GameObject& a = w.world.CreateObject(name);
        a.SetActive(on);
        return a.ref();
    };
    w.special->tutorialArrowHeadCreator = arrow("HeadArrow", true);
    w.special->tutorialArrowBodyCreator = arrow("BodyArrow", false);
    w.special->tutorialArrowHandCreator = arrow("ArmArrow", false);
    w.special->tutorialArrowLegCreator = arrow("LegArrow", false);
    w.special->tutorialArrowGymButton = arrow("GymArrow", false);
    auto volume = [](host::Component* zone) { return zone->GetComponent<host::Collider>(); };
    // The casts give the list one element type, which it needs because the three zones are of
    // different classes.
    for (host::Component* z :
         {static_cast<host::Component*>(w.bodyZone), static_cast<host::Component*>(w.armZone),
          static_cast<host::Component*>(w.legZone)})
        volume(z)->SetEnabled(false);
    // The order matters: each step's next collider belongs to the zone of the following step, and
    // the last one opens the gym button.
    const Step steps[] = {
        {w.headZone, &LevelSpecial::creationHead, &LevelSpecial::tutorialArrowHeadCreator,
         &LevelSpecial::tutorialArrowBodyCreator, volume(w.bodyZone)},
        {w.bodyZone, &LevelSpecial::creationBody, &LevelSpecial::tutorialArrowBodyCreator,
         &LevelSpecial::tutorialArrowHandCreator, volume(w.armZone)},
        {w.armZone, &LevelSpecial::creationArm, &LevelSpecial::tutorialArrowHandCreator,
         &LevelSpecial::tutorialArrowLegCreator, volume(w.legZone)},
        {w.legZone, &LevelSpecial::creationLeg, &LevelSpecial::tutorialArrowLegCreator,
         &LevelSpecial::tutorialArrowGymButton, gymVolume},
    };
    // A step holds its zone as a plain Component, so the casts find the class through which
    // wantedCash can be reached.
    auto setPrice = [](host::Component* zone, int32_t v) {
        if (auto* h = dynamic_cast<HeadCreatorAreaActor*>(zone)) h->wantedCash = v;
        if (auto* b = dynamic_cast<BodyCreatorAreaActor*>(zone)) b->wantedCash = v;
        if (auto* a = dynamic_cast<ArmCreatorAreaActor*>(zone)) a->wantedCash = v;
        if (auto* l = dynamic_cast<LegCreatorAreaActor*>(zone)) l->wantedCash = v;
    };
    for (const Step& step : steps) {
        for (int part = 1; part <= 5; ++part) {
            // Checked before each payment, so a zone that opened after four parts would already
            // fail at part 5.
            EXPECT_FALSE(step.next->enabled()) << step.zone->gameObject().name() << " part " << part;
            setPrice(step.zone, 0);
            w.Frames(1);
            EXPECT_EQ(w.special->*step.counter, part);
            // The pause outlasts the one-second rest, so the next price of 0 counts as a new
            // payment.
            w.Seconds(1.1f);
            // Keep the line's lists from filling up: the parts are not what this test is about.
            w.line->HeadList.clear();
            w.line->BodyList.clear();
            w.line->ArmList.clear();
            w.line->LegList.clear();
        }
        EXPECT_TRUE(step.next->enabled()) << step.zone->gameObject().name();
        EXPECT_FALSE(volume(step.zone)->enabled()) << step.zone->gameObject().name();
        EXPECT_FALSE((w.special->*step.arrowHere)->activeSelf());
        EXPECT_TRUE((w.special->*step.arrowNext)->activeSelf());
    }
}

}  // namespace
}  // namespace linetest
