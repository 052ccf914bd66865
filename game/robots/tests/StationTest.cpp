// The station buttons, the armor station, the gym's and the polygon's upgrades, the war door with
// its back trigger, the eye gate and the blinking marker.
#include <gtest/gtest.h>

#include "game/common/CustomManagerEvents.h"
#include "game/common/FeelingManager.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/EyesActor.h"
#include "game/robots/GymHolder.h"
#include "game/robots/PolygonHolder.h"
#include "game/robots/PushSequanceActor.h"
#include "game/robots/WarDoorActor.h"
#include "game/robots/WarDoorBackActor.h"
#include "game/robots/faractor.h"
#include "game/robots/tests/RobotWorld.h"
#include "host/gfx/MeshFilter.h"

namespace robottest {
namespace {

using Refs = std::vector<host::Ref<host::GameObject>>;

// Counts the robots each go-to event carries.
class GoToCounter : public Vantoro::ManagerFramework::Actor<QueueManager> {
public:
    // The handlers ignore their arguments and add one per call, so these are numbers of events
    // received; a test reads them as presses that got through.
    int gym = 0, polygon = 0, war = 0;
    void OnGym(const host::Args&) { ++gym; }
    void OnPolygon(const host::Args&) { ++polygon; }
    void OnWar(const host::Args&) { ++war; }
    MECH_FIELDS(GoToCounter, Vantoro::ManagerFramework::Actor<QueueManager>)

protected:
    // Subscribes only when status is true; a call with false does nothing here.
    void MB_Listen(bool status) override {
        if (!status) return;
        On<&GoToCounter::OnGym>(QueueManager::Instance, CustomManagerEvents::OnGoToGym);
        On<&GoToCounter::OnPolygon>(QueueManager::Instance, CustomManagerEvents::OnGoToPolygon);
        On<&GoToCounter::OnWar>(QueueManager::Instance, CustomManagerEvents::OnGoToWar);
    }
};

// A robot world with one button of each type and a counter for the go-to events. The tests pick
// buttons by index: 0 is the gym, 1 the polygon, 2 the action button. That order comes from the
// list in the constructor's loop, so reordering it makes the tests press the wrong button.
struct ButtonWorld : RobotWorld {
    ButtonWorld() {
        Floor();
        for (ButtonType type : {ButtonType::Gym, ButtonType::Polygon, ButtonType::Action}) {
            host::GameObject& b =
                world.CreateObject("Button" + std::to_string(static_cast<int>(type)), level);
            b.SetTag("Button");
            host::GameObject& cap = world.CreateObject("Cap", &b);
            // The cap starts raised, at the height the press test expects it to come back to.
            cap.transform().SetLocalPosition(ButtonSpecial::kCapUp);
            host::GameObject& frame = world.CreateObject("Frame", &b);
            auto* button = b.AddComponent<ButtonSpecial>();
            button->buttonType = type;
            auto* capRenderer = cap.AddComponent<host::MeshRenderer>();
            auto* frameRenderer = frame.AddComponent<host::MeshRenderer>();
            // Each type has its own pair of renderer fields. Only the pair that belongs to this
            // button's type is set, and the tests read colours and cap positions through it.
            if (type == ButtonType::Gym)
                button->mainButtonGym = capRenderer, button->holderButtonGym = frameRenderer;
            if (type == ButtonType::Polygon)
                button->mainButtonPolygon = capRenderer, button->holderButtonPolygon = frameRenderer;
            if (type == ButtonType::Action)
                button->mainButtonAction = capRenderer, button->holderButtonAction = frameRenderer;
            buttons.push_back(button);
        }
        counter = Add<GoToCounter>("Counter");
    }
    // A robot standing where its agent thinks it is at its destination.
    host::Ref<host::GameObject> Arrived(bool arrived) {
        // The robot stands at the origin either way and only its destination differs: its own
        // position, so no distance is left, or a point 40 units away along x, so it still has to
        // walk.
        RobotActor& r = MakeRobot({0, 0, 0});
        r.ai->SetDestination(arrived ? host::Vec3{0, 0, 0} : host::Vec3{40, 0, 0});
        return r.gameObject().ref();
    }
    // For lists where only the number of robots matters: all of them stand at the origin and are
    // given no destination here.
    Refs Robots(int n) {
        Refs out;
        for (int i = 0; i < n; ++i) out.push_back(MakeRobot({0, 0, 0}).gameObject().ref());
        return out;
    }
    std::vector<ButtonSpecial*> buttons;
    GoToCounter* counter = nullptr;
};

// The table fits two rules. To light, the gym must be below its limit and the polygon queue below
// its own. To fire, the robots training plus those waiting must also be below the waiting limit,
// because everyone in the gym will need a queue spot later: 3 + 4 = 7 fires, 3 + 5 = 8 does not.
TEST(StationButtons, FiringAndLightingTestDifferentLists) {
    struct Case {
        const char* what;
        int atGym, polygonWaiting, gymLimit, polygonWaitingLimit;
        bool fires, lit;
    };
    // The gym button: 3 training + 5 waiting = 8 does not fire though 5 < 8 lights it.
    for (const Case& c :
         {Case{"room everywhere", 0, 0, 5, 8, true, true}, Case{"3 + 5 = 8", 3, 5, 5, 8, false, true},
          Case{"gym full", 5, 0, 5, 8, false, false}, Case{"polygon queue full", 0, 8, 5, 8, false, false},
          Case{"3 + 4 < 8", 3, 4, 5, 8, true, true}}) {
        ButtonWorld w;
        w.Frames(2);
        // One robot that has arrived heads the gym queue in every case, so only the counts and
        // limits decide the result.
        w.robots->robotQueueGymList = {w.Arrived(true)};
        w.gym->GymList = w.Robots(c.atGym);
        w.robots->robotQueuePolygonList = w.Robots(c.polygonWaiting);
        w.limits->gymmingLimit = c.gymLimit;
        w.limits->polygonWaitingLimit = c.polygonWaitingLimit;
        // The lists and limits changed after the first frames, so the button gets two more to
        // update its light and colours before they are read.
        w.Frames(2);
        EXPECT_EQ(w.buttons[0]->CanFire(), c.fires) << c.what;
        EXPECT_EQ(w.buttons[0]->Lit(), c.lit) << c.what;
        // Lit shows as a red channel of 1 and unlit as 0.5, on the cap and on the frame alike.
        const host::Color cap = w.buttons[0]->mainButtonGym->material().color;
        EXPECT_FLOAT_EQ(cap.r, c.lit ? 1.0f : 0.5f) << c.what;
        EXPECT_FLOAT_EQ(w.buttons[0]->holderButtonGym->material().color.r, c.lit ? 1.0f : 0.5f) << c.what;
    }
}

// A free shooting position matters for firing but not for the light. The same queue is checked
// twice, and between the checks only the isEmpty flags of the shooting spots change.
TEST(StationButtons, PolygonButtonNeedsAFreeShootingPositionButLightsWithoutOne) {
    ButtonWorld w;
    w.Frames(2);
    w.robots->robotQueuePolygonList = {w.Arrived(true)};
    w.Frames(1);
    EXPECT_TRUE(w.buttons[1]->CanFire());
    for (auto* p : w.shootingSpots) p->GetComponent<TrainingPosActor>()->isEmpty = false;
    w.Frames(1);
    EXPECT_FALSE(w.buttons[1]->CanFire());
    EXPECT_TRUE(w.buttons[1]->Lit());
}

TEST(StationButtons, ARobotStillWalkingHoldsTheButtonBack) {
    ButtonWorld w;
    w.Frames(2);
    w.robots->robotQueueGymList = {w.Arrived(false)};
    // The walking robot is put last on purpose: one robot in place at the head of the war queue is
    // not enough for the action button.
    w.robots->robotQueueWarList = {w.Arrived(true), w.Arrived(false)};
    w.Frames(2);
    EXPECT_FALSE(w.buttons[0]->CanFire());
    EXPECT_FALSE(w.buttons[2]->CanFire()) << "the action button waits for the last robot of the war queue";
    // Removing the walking robot leaves one that has arrived as the last. No frame runs before the
    // next check, so CanFire has to work from the list as it is now, not from a result stored in
    // an earlier frame.
    w.robots->robotQueueWarList.pop_back();
    EXPECT_TRUE(w.buttons[2]->CanFire());
}

TEST(StationButtons, APressPublishesAfterTheCapGoesDownAndStandingOnReleasesOnePerPress) {
    ButtonWorld w;
    w.Frames(2);
    w.robots->robotQueueGymList = {w.Arrived(true), w.Arrived(true)};
    w.Frames(1);
    ButtonSpecial& gym = *w.buttons[0];
    // Activate is called once per frame, as if the player kept standing on the button. After 12
    // frames the press is under way but not finished: the button is busy and nothing has been
    // published. The repeated calls must not start further presses, which the count of 1 below
    // confirms.
    for (int i = 0; i < 12; ++i) {
        gym.Activate();
        w.Frames(1);
    }
    EXPECT_TRUE(gym.isBusy);
    EXPECT_EQ(w.counter->gym, 0);
    w.Seconds(0.1f);
    EXPECT_EQ(w.counter->gym, 1) << "published when the press completes";
    EXPECT_FALSE(gym.isBusy);
    EXPECT_EQ(w.robots->robotQueueGymList.size(), 1u) << "the queue manager sent the first robot";
    // Activate is no longer called, so no second press begins and the cap has time to rise again.
    w.Seconds(0.3f);
    EXPECT_NEAR(gym.mainButtonGym->transform().localPosition().y, ButtonSpecial::kCapUp.y, 1e-4f);
}

TEST(StationButtons, ActionButtonOpensTheTutorialDoor) {
    ButtonWorld w;
    w.special->tutorialLevel = true;
    w.Frames(2);
    w.robots->robotQueueWarList = {w.Arrived(true)};
    w.Frames(3);
    // canPass is checked straight after this call with no frame in between, so the door must be
    // unlocked as the press starts. The war event only comes once the press completes, which is
    // why it is checked 0.3 s later.
    w.buttons[2]->Activate();
    EXPECT_TRUE(w.special->canPass);
    w.Seconds(0.3f);
    EXPECT_EQ(w.counter->war, 1);
}

TEST(ArmorStation, TurnsTheHeadIntoARobotOneAndAHalfSecondsLater) {
    RobotWorld w;
    host::GameObject& station = w.Point("ArmorStation", {-0.5f, 9.41f, 8}, w.level);
    RobotWorld::Volume(station);
    station.AddComponent<PushSequanceActor>();
    // The points step down and forward from the station: the first is at height 9.41 and z 8, the
    // last at 9.41 - 9 = 0.41 and z 8 - 3 = 5.
    for (int i = 0; i < 4; ++i)
        w.line->ArmorPoints.push_back(
            w.Point("ArmorPoint_" + std::to_string(i), {-0.5f, 9.41f - 3.0f * i, 8 - i * 1.0f}, &station)
                .ref());
    host::GameObject& head = w.Point("Head", {-0.5f, 9.41f, 8}, w.level);
    head.SetTag("Head");
    // The head is destroyed during the test. The ref can still be asked whether its object is
    // alive, while the plain reference must not be used after that.
    const host::Ref<host::GameObject> headRef = head.ref();
    w.line->HeadFinishList = {headRef};
    w.Frames(2);
    // The zone entry is called by hand, which fixes the moment from which the times below are
    // counted.
    station.GetComponent<PushSequanceActor>()->OnZoneEnter(*RobotWorld::Volume(head));
    w.Seconds(1.0f);
    EXPECT_TRUE(headRef.alive());
    EXPECT_NEAR(head.transform().eulerAngles().y, 180, 0.5f);
    // 1.0 + 0.55 = 1.55 s after the entry, just past the one and a half seconds the change takes.
    w.Seconds(0.55f);
    EXPECT_TRUE(w.line->HeadFinishList.empty());
    EXPECT_EQ(w.world.FindObjectsOfType<RobotActor>().size(), 1u);
    // The robot exists and the list is empty already; the head itself is only required to be gone
    // one frame later.
    w.Frames(1);
    EXPECT_FALSE(headRef.alive());
}

// A world with both upgradable stations: three gym items and two polygon items under parts that
// stay inactive until the upgrade, a wall for the gym to remove, a pop-up template and a recorder
// of upgrade events. The items are filled in before the first frame, because the tests expect the
// holders to have prepared them once frames have run.
struct UpgradeWorld : RobotWorld {
    UpgradeWorld() {
        host::GameObject& gymArea = world.CreateObject("GymHolder", level);
        gymHolder = gymArea.AddComponent<GymHolder>();
        gymHolder->level2 = &world.CreateObject("Level2", &gymArea);
        gymHolder->level2->SetActive(false);
        gymHolder->boarderWall = &world.CreateObject("Wall", &gymArea);
        for (int i = 0; i < 3; ++i)
            gymHolder->level2Items.push_back(&world.CreateObject("Item", gymHolder->level2.Get()));
        // Spots 1-2 swap places and names with 3-4, crosswise.
        gymHolder->setOnePos = {gymSpots[0]};
        gymHolder->setTwoPos = {gymSpots[1]};
        // The set and get lists pair up one with two: index 0 ends with the place and name of
        // index 3, so it becomes "4", and index 1 takes those of index 2 and becomes "3".
        gymHolder->getOnePos = {gymSpots[2]};
        gymHolder->getTwoPos = {gymSpots[3]};
        host::GameObject& range = world.CreateObject("PolygonHolder", level);
        polygonHolder = range.AddComponent<PolygonHolder>();
        polygonHolder->polygonLv2 = &world.CreateObject("PolygonLv2", &range);
        polygonHolder->polygonLv2->SetActive(false);
        // The scales 2 and 3 differ from one and from each other, so growing every item to one, or
        // to a shared scale, would fail the test.
        for (float s : {2.0f, 3.0f}) {
            host::GameObject& item = world.CreateObject("Item", polygonHolder->polygonLv2.Get());
            item.transform().SetLocalScale({s, s, s});
            polygonHolder->level2Items.push_back(&item);
        }
        upgrades = Add<UpgradeCounter>("Upgrades");
        auto* effects = Add<FeelingManager>("FeelingManager");
        // The template is kept in the storage scene, apart from the level; PopUps must find
        // nothing until an upgrade runs.
        host::GameObject& popUp = world.CreateObjectInScene("ItemPopUp", storage);
        effects->itemPopUp = host::TemplateRef{"templates/ItemPopUp.json", popUp.ref()};
        // x grows before each use and runs on across both lists: the gym items stand at x = 2, 4
        // and 6, the polygon items at 8 and 10. With no two in the same place, each pop-up can be
        // matched to its item.
        float x = 0;
        for (auto* items : {&gymHolder->level2Items, &polygonHolder->level2Items})
            for (const auto& item : *items) item->transform().SetPosition({x += 2, 0, 30});
    }
    // The item pop-ups in the level now, by position.
    std::vector<host::Vec3> PopUps() {
        std::vector<host::Vec3> at;
        world.VisitObjects(false, [&](host::GameObject& o) {
            if (o.name() == "ItemPopUp") at.push_back(o.transform().position());
            // True keeps the visit going, so every matching object is collected and not just the
            // first.
            return true;
        });
        return at;
    }
    // Stores the world time of each event instead of a plain count, so a test can check both how
    // many came and how far apart.
    class UpgradeCounter : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager> {
    public:
        std::vector<double> at;
        void Got(const host::Args&) { at.push_back(host::World::Current().time().time); }
        MECH_FIELDS(UpgradeCounter, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>)

    protected:
        void MB_Listen(bool status) override {
            if (status)
                On<&UpgradeCounter::Got>(Vantoro::Managers::LevelManager::Instance,
                                         CustomManagerEvents::GetUpgradeToPolygonQueue);
        }
    };
    GymHolder* gymHolder = nullptr;
    PolygonHolder* polygonHolder = nullptr;
    UpgradeCounter* upgrades = nullptr;
};

TEST(GymUpgrade, RevealsTheItemsRaisesTheLimitsAfterTheLastAndRenumbersCrosswise) {
    UpgradeWorld w;
    w.Frames(2);
    // The first frames shrink the items to nothing, so that the upgrade can grow them into view.
    for (const auto& item : w.gymHolder->level2Items)
        EXPECT_EQ(item->transform().localScale(), host::Vec3::zero());
    // Copied before the upgrade, because the spots trade places and their old positions could not
    // be read afterwards.
    const host::Vec3 spot3 = w.gymSpots[2]->transform().position(),
                     spot4 = w.gymSpots[3]->transform().position();
    w.gymHolder->Upgrade();
    EXPECT_EQ(w.gymHolder->gymLevel, GymLevel::Level2);
    EXPECT_TRUE(w.gymHolder->level2->activeSelf());
    // Items start 0.05 s apart; the limits rise 0.1 s after the last started.
    w.Seconds(0.15f);
    // Three items start at 0, 0.05 and 0.10 s, which puts the rise at 0.20 s. The checks at 0.15
    // and 0.25 s lie on either side of it.
    EXPECT_EQ(w.limits->gymmingLimit, 5);
    w.Seconds(0.1f);
    EXPECT_EQ(w.limits->gymmingLimit, 9);
    EXPECT_EQ(w.limits->gymWaitingLimit, 16);
    // The first upgrade is still running here. A repeat must not exchange the spots again or
    // disturb the reveal.
    w.gymHolder->Upgrade();  // ignored
    w.Seconds(2.0f);
    EXPECT_FALSE(w.gymHolder->boarderWall.alive());
    EXPECT_EQ(w.gymSpots[0]->name(), "4");
    EXPECT_EQ(w.gymSpots[0]->transform().position(), spot4);
    // The number in the actor has to follow the object's name, or the spot would be called 4 and
    // still count as 1.
    EXPECT_EQ(w.gymSpots[0]->GetComponent<GymQueActor>()->nameNumber, 4);
    EXPECT_EQ(w.gymSpots[1]->name(), "3");
    EXPECT_EQ(w.gymSpots[1]->transform().position(), spot3);
    for (const auto& item : w.gymHolder->level2Items)
        EXPECT_EQ(item->transform().localScale(), host::Vec3::one());
}

TEST(PolygonUpgrade, GrowsItemsToTheirSceneScaleAndAsksTheQueueToGrowTwice) {
    UpgradeWorld w;
    w.Frames(2);
    // The holder noted each item's scale during the first frames, and these are the sizes the
    // items grow back to.
    EXPECT_EQ(w.polygonHolder->level2ItemScaleList, (std::vector<host::Vec3>{{2, 2, 2}, {3, 3, 3}}));
    const double start = w.world.time().time;
    w.polygonHolder->Upgrade();
    // The second call adds nothing: only the two events of a single upgrade are recorded below.
    w.polygonHolder->Upgrade();
    w.Seconds(1.5f);
    ASSERT_EQ(w.upgrades->at.size(), 2u);
    // Two items start at 0 and 0.05 s, and the first event comes 0.1 s after the last start, at
    // 0.15 s. The second follows 0.9 s later. The tolerance of 0.03 s leaves room for events
    // landing on whole frames.
    EXPECT_NEAR(w.upgrades->at[0] - start, 0.15, 0.03);
    EXPECT_NEAR(w.upgrades->at[1] - start, 1.05, 0.03);
    EXPECT_EQ(w.limits->polygonningLimit, 10);
    EXPECT_EQ(w.limits->polygonWaitingLimit, 16);
    EXPECT_EQ(w.polygonHolder->level2Items[1]->transform().localScale(), (host::Vec3{3, 3, 3}));
}

// Every revealed item of either station shows the item pop-up at its place, for 1 s.
TEST(StationUpgrades, EachRevealedItemShowsAPopUpAtItsPlace) {
    for (bool gym : {true, false}) {
        SCOPED_TRACE(gym ? "gym" : "polygon");
        UpgradeWorld w;
        w.Frames(2);
        EXPECT_TRUE(w.PopUps().empty());
        if (gym)
            w.gymHolder->Upgrade();
        else
            w.polygonHolder->Upgrade();
        // By 0.2 s the last item has started, at 0.10 s for the gym and 0.05 s for the polygon,
        // while the first pop-up still has most of its second left. All of them are therefore
        // present at once.
        w.Seconds(0.2f);
        const auto& items = gym ? w.gymHolder->level2Items : w.polygonHolder->level2Items;
        std::vector<host::Vec3> want;
        for (const auto& item : items) want.push_back(item->transform().position());
        // The vectors are compared in order, so the pop-ups must be found in the same order as the
        // items they belong to.
        EXPECT_EQ(w.PopUps(), want);
        // Now at 1.2 s. The latest gym pop-up began at about 0.10 s and so ends at about 1.10 s.
        w.Seconds(1.0f);
        EXPECT_TRUE(w.PopUps().empty()) << "each pop-up goes after 1 s";
    }
}

TEST(PolygonUpgrade, NoItemsRaiseNoLimits) {
    UpgradeWorld w;
    // Cleared before the first frame, so the holder starts with an empty list. The limits and
    // events hang on the last item being revealed, and without one neither may change.
    w.polygonHolder->level2Items.clear();
    w.Frames(2);
    w.polygonHolder->Upgrade();
    w.Seconds(1.5f);
    EXPECT_TRUE(w.upgrades->at.empty());
    EXPECT_EQ(w.limits->polygonningLimit, 5);
}

// A war door with closed leaves, a front trigger that runs a timed cycle and a back trigger that
// follows the player. The tests call the zone handlers themselves, so the player is placed well
// away from the door to keep him from entering by accident.
struct DoorWorld : RobotWorld {
    DoorWorld() {
        host::GameObject& door = world.CreateObject("WarDoor", level);
        left = &world.CreateObject("LeftLeaf", &door);
        left->transform().SetLocalPosition({WarDoorActor::kLeftClosed, 0, 0});
        right = &world.CreateObject("RightLeaf", &door);
        right->transform().SetLocalPosition({WarDoorActor::kRightClosed, 0, 0});
        host::GameObject& back = world.CreateObject("BackTrigger", &door);
        RobotWorld::Volume(back);
        backDoor = back.AddComponent<WarDoorBackActor>();
        host::GameObject& trigger = world.CreateObject("DoorTrigger", &door);
        volume = RobotWorld::Volume(trigger);
        warDoor = trigger.AddComponent<WarDoorActor>();
        warDoor->doorLeft = left;
        warDoor->doorRight = right;
        player = &world.CreateObject("Player");
        player->transform().SetPosition({-20, 0, -20});
        player->SetTag("Player");
        stacking = player->AddComponent<PlayerStackingActor>();
        RobotWorld::Volume(*player);
        PlayerManager::Instance->player = player;
    }
    // Passes the object's own collider to the front trigger, so whoever is given here must already
    // have one.
    void Enter(host::GameObject& who) { warDoor->OnZoneEnter(*who.GetComponent<host::Collider>()); }
    // Local x, because the open and closed constants are measured in the door's own space.
    float LeftX() const { return left->transform().localPosition().x; }
    host::GameObject *left = nullptr, *right = nullptr, *player = nullptr;
    WarDoorActor* warDoor = nullptr;
    WarDoorBackActor* backDoor = nullptr;
    host::Collider* volume = nullptr;
    PlayerStackingActor* stacking = nullptr;
};

TEST(WarDoor, OpensForARobotClosesFourSecondsLaterAndIgnoresEntriesMeanwhile) {
    DoorWorld w;
    w.Frames(2);
    // Away from the trigger, so that only the calls below count as entries.
    RobotActor& robot = w.MakeRobot({20, 0, 20});
    RobotActor& second = w.MakeRobot({20, 0, 25});
    w.Frames(1);
    w.Enter(robot.gameObject());
    EXPECT_TRUE(w.warDoor->isBusy);
    // The trigger's collider is switched off for the whole cycle and must be on again at the end,
    // or the door would never open a second time.
    EXPECT_FALSE(w.volume->enabled());
    EXPECT_TRUE(w.stacking->readyToWarPlayer) << "a robot opening the door readies the player too";
    // The leaves take about 1 s to open; the extra 0.05 s covers the last frame.
    w.Seconds(1.05f);
    EXPECT_NEAR(w.LeftX(), WarDoorActor::kLeftOpen, 1e-3f);
    EXPECT_NEAR(w.right->transform().localPosition().x, WarDoorActor::kRightOpen, 1e-3f);
    w.Seconds(1.0f);
    // The handler is called directly, so the disabled collider does not stop this entry; the busy
    // state has to.
    w.Enter(second.gameObject());  // 2 s in: no new cycle
    w.Seconds(2.0f);
    // About 4.05 s in, the leaf has not yet reached its closed place. The final check comes at
    // about 5.1 s, and a cycle restarted by the second entry at about 2 s would still have the
    // door open then.
    EXPECT_LT(w.LeftX(), WarDoorActor::kLeftClosed);
    w.Seconds(1.05f);
    EXPECT_NEAR(w.LeftX(), WarDoorActor::kLeftClosed, 1e-3f) << "closed 5 s after the first entry";
    EXPECT_FALSE(w.warDoor->isBusy);
    EXPECT_TRUE(w.volume->enabled());
}

TEST(WarDoor, OtherTagsAndAShutTutorialDoorDoNothing) {
    DoorWorld w;
    w.Frames(2);
    host::GameObject& crate = w.Point("Crate", {}, w.level);
    // The crate gets a collider like a robot or the player, so only its missing tag can keep the
    // door shut.
    RobotWorld::Volume(crate);
    w.Enter(crate);
    EXPECT_FALSE(w.warDoor->isBusy);
    // In a tutorial level even the player is refused until canPass is set, as the action button
    // does. The same entry is tried before and after, with only that flag changed.
    w.special->tutorialLevel = true;
    w.Enter(*w.player);
    EXPECT_FALSE(w.warDoor->isBusy);
    w.special->canPass = true;
    w.Enter(*w.player);
    EXPECT_TRUE(w.warDoor->isBusy);
}

// The back trigger opens the leaves while the player is inside and puts them back on leaving, in
// the door's own space: a door away from the origin, scaled as the level's, ends closed again.
TEST(WarDoor, TheBackTriggerOpensForThePlayerWhileInsideAndClosesWhereTheDoorWas) {
    struct Case {
        const char* name;
        host::Vec3 at;
        float scale;
    };
    // At the origin with scale 1, local and world positions are the same, so mixing them up would
    // go unnoticed. In the second case a leaf at local x = 20 lies at 47.42 + 0.5 * 20 = 57.42
    // within the level, and writing that back as a local position would miss by far.
    for (const Case& c : {Case{"at the origin", {0, 0, 0}, 1}, Case{"as in the level", {47.42f, 0, 0}, 0.5f},
                          Case{"raised and set back", {-12, 3, 40}, 2}}) {
        SCOPED_TRACE(c.name);
        DoorWorld w;
        host::GameObject& door = w.left->transform().parent()->gameObject();
        door.transform().SetPosition(c.at);
        door.transform().SetLocalScale({c.scale, c.scale, c.scale});
        // Height 1 and depth 0.5 are not zero, so a move that overwrote the whole position instead
        // of x alone would show.
        w.left->transform().SetLocalPosition({WarDoorActor::kLeftClosed, 1, 0.5f});
        w.right->transform().SetLocalPosition({WarDoorActor::kRightClosed, 1, 0.5f});
        w.Frames(2);
        w.backDoor->OnZoneEnter(*w.player->GetComponent<host::Collider>());
        w.Seconds(1.05f);
        EXPECT_NEAR(w.LeftX(), WarDoorActor::kLeftOpen, 1e-3f);
        EXPECT_NEAR(w.right->transform().localPosition().x, WarDoorActor::kRightOpen, 1e-3f);
        EXPECT_NEAR(w.left->transform().localPosition().y, 1, 1e-3f) << "only x moves";
        EXPECT_NEAR(w.left->transform().localPosition().z, 0.5f, 1e-3f);
        // The player leaves only after the leaves are fully open, so the closing is measured over
        // its whole way.
        w.backDoor->OnZoneExit(*w.player->GetComponent<host::Collider>());
        w.Seconds(1.05f);
        EXPECT_NEAR(w.LeftX(), WarDoorActor::kLeftClosed, 1e-3f);
        EXPECT_NEAR(w.right->transform().localPosition().x, WarDoorActor::kRightClosed, 1e-3f);
        EXPECT_NEAR(w.left->transform().localPosition().y, 1, 1e-3f);
        EXPECT_NEAR(w.left->transform().localPosition().z, 0.5f, 1e-3f);
    }
}

TEST(Staging, TheEyeGateLightsARobotsEyes) {
    RobotWorld w;
    host::GameObject& gate = w.Point("EyesGate", {}, w.level);
    RobotWorld::Volume(gate);
    auto* eyes = gate.AddComponent<EyesActor>();
    RobotActor& robot = w.MakeRobot({0, 0, 0});
    w.Frames(1);
    EXPECT_FALSE(robot.eyes->activeSelf());
    // The eyes are checked right after the entry with no frame between, so they must light within
    // the call itself.
    eyes->OnZoneEnter(*robot.GetComponent<host::Collider>());
    EXPECT_TRUE(robot.eyes->activeSelf());
}

// Records whether the marker is active after every frame, then looks the state up at chosen times.
// Sampling first and checking later keeps the expected pattern in one table.
TEST(Staging, FaractorBlinksThreeTimesThenStaysHidden) {
    RobotWorld w;
    host::GameObject& marker = w.Point("Marker", {}, w.level);
    marker.AddComponent<faractor>();
    const double start = w.world.time().time;
    std::vector<std::pair<float, bool>> seen;
    for (int i = 0; i < 180; ++i) {
        w.Frames(1);
        seen.emplace_back(static_cast<float>(w.world.time().time - start), marker.activeSelf());
    }
    // Gives the state of the first sample at or after t. It answers false when no sample is that
    // late, so the recording has to reach beyond the last time asked for, 2.9 s.
    auto visibleAt = [&seen](float t) {
        for (auto [at, on] : seen)
            if (at >= t) return on;
        return false;
    };
    // The times are picked inside the phases and away from the switches. The marker shows at 0.3,
    // 0.9 and 1.9 s, which are the three blinks; 1.3 and 1.5 s lie in one longer gap, and 2.4 and
    // 2.9 s check that it does not come back.
    for (auto [t, on] : {std::pair{0.3f, true},
                         {0.6f, false},
                         {0.9f, true},
                         {1.3f, false},
                         {1.5f, false},
                         {1.9f, true},
                         {2.4f, false},
                         {2.9f, false}})
        EXPECT_EQ(visibleAt(t), on) << t;
}

}  // namespace
}  // namespace robottest
