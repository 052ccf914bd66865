/*
 * Checks how a component takes up and gives back its subscriptions as one set. An MB_Listen
 * override names its sources through On and OnClick, Listen(true) runs it, and Listen(false)
 * releases what was recorded; listeningCount tells how many are held. The tests read the result
 * from both ends: the component's own count, and the lists of the managers and the knob. They
 * cover release by Listen(false) and by destruction, sources that are absent or already gone,
 * quitting, and release from a long list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Actor.h"
#include "framework/LifecycleExecutor.h"
#include "framework/Manager.h"
#include "framework/tests/FrameworkTestSupport.h"
#include "host/core/World.h"
#include "host/ui/UiEvent.h"

namespace {

using namespace Vantoro::ManagerFramework;

// The using line lets a test call Publish from outside the class; Subscriptions is reachable
// without one.
class Tower : public Manager<Tower> {
public:
    using ManagerBase::Publish;
};

class Depot : public Manager<Depot> {
public:
    using ManagerBase::Destroy;
    using ManagerBase::Publish;
};

// Anything with an onClick event takes click listeners.
class Knob : public host::Component {
public:
    host::UiEvent<> onClick;
};

// Listens on its own manager, on another manager's Instance and to a knob, one line each.
class Signalman : public Actor<Tower> {
public:
    // Must be set before MB_Listen runs, since the click line reads it there.
    host::Ref<Knob> knob;
    std::vector<std::string> heard;

    void OnBell(const host::Args&) { heard.push_back("bell"); }
    // Reads args[0] without a size check, so each Horn publish has to carry at least one argument.
    void OnHorn(const host::Args& args) { heard.push_back("horn " + args[0].ToString()); }
    void OnCrate(const host::Args&) { heard.push_back("crate"); }

protected:
    void MB_Listen(bool status) override {
        // Nothing is undone by hand here: the release on Listen(false) works from what the On and
        // OnClick lines recorded.
        if (!status) return;
        On<&Signalman::OnBell>(Manager(), "Bell");
        On<&Signalman::OnHorn>(Manager(), "Horn", Priority::High);
        // The three subscriptions sit at three different priorities, so the release has to
        // remember the level of each; an unsubscribe under another level would leave it in place.
        On<&Signalman::OnCrate>(Depot::Instance, "Crate", Priority::Low);
        // The lambda captures this, so it must be off the knob before the Signalman is gone.
        OnClick(knob, [this] { heard.push_back("click"); });
    }
};

// A plain framework component: listens when told, on the managers it is given.
class Lamp : public LifecycleExecutor {
public:
    Tower* tower = nullptr;
    int flashes = 0;
    // Counts runs for either status, which is how the quitting test sees that a later
    // Listen(false) did not get here.
    int listenCalls = 0;
    using LifecycleExecutor::listeningCount;

    void OnFlash(const host::Args&) { ++flashes; }

protected:
    void MB_Listen(bool status) override {
        ++listenCalls;
        if (!status) return;
        On<&Lamp::OnFlash>(tower, "Flash");
        // The manager may be given by pointer or by reference; both lines add an equal
        // subscription to the same list.
        On<&Lamp::OnFlash>(*tower, "Flash");  // twice: runs twice, released twice
        On<&Lamp::OnFlash>(Depot::Instance, "Flash");
    }
};

// Sets the knob while the object is still inactive, then activates it. Activation is what makes it
// listen: the tests read the full count right after this call, with no frame and no Listen(true).
Signalman& MakeSignalman(host::World& world, Knob& knob) {
    Signalman& man = fwtest::MakeInactive<Signalman>(world, "Man", [&](Signalman& m) { m.knob = &knob; });
    man.gameObject().SetActive(true);
    return man;
}

TEST(Listening, OneLinePerSubscriptionIsReleasedWholeWithItsPriorities) {
    host::World world;
    Tower& tower = *world.CreateObject("T").AddComponent<Tower>();
    Depot& depot = *world.CreateObject("D").AddComponent<Depot>();
    Knob& knob = *world.CreateObject("K").AddComponent<Knob>();
    Signalman& man = MakeSignalman(world, knob);
    EXPECT_EQ(man.listeningCount(), 4u);
    EXPECT_EQ(tower.Subscriptions("Bell", Priority::Medium).size(), 1u);
    EXPECT_EQ(tower.Subscriptions("Horn", Priority::High).size(), 1u);
    EXPECT_EQ(depot.Subscriptions("Crate", Priority::Low).size(), 1u);

    // Horn goes first, so the expected order below is that of the publishes, not of the
    // priorities; its argument 3 becomes "horn 3".
    tower.Publish("Horn", 3);
    tower.Publish("Bell");
    depot.Publish("Crate");
    knob.onClick.Invoke();
    EXPECT_EQ(man.heard, (std::vector<std::string>{"horn 3", "bell", "crate", "click"}));

    // One call has to clear four subscriptions from three sources, each looked up under its own
    // priority.
    man.Listen(false);
    EXPECT_EQ(man.listeningCount(), 0u);
    EXPECT_TRUE(tower.Subscriptions("Bell", Priority::Medium).empty());
    EXPECT_TRUE(tower.Subscriptions("Horn", Priority::High).empty());
    EXPECT_TRUE(depot.Subscriptions("Crate", Priority::Low).empty());
    EXPECT_EQ(knob.onClick.listenerCount(), 0u);

    // Listening again subscribes everything anew, once.
    man.Listen(true);
    // The count went from 4 to 0 and is 4 again; leftovers from the first round would make it
    // larger.
    EXPECT_EQ(man.listeningCount(), 4u);
    EXPECT_EQ(tower.Subscriptions("Bell", Priority::Medium).size(), 1u);
    EXPECT_EQ(knob.onClick.listenerCount(), 1u);
}

TEST(Listening, DestroyingAnActorReleasesItsSet) {
    host::World world;
    Tower& tower = *world.CreateObject("T").AddComponent<Tower>();
    Depot& depot = *world.CreateObject("D").AddComponent<Depot>();
    Knob& knob = *world.CreateObject("K").AddComponent<Knob>();
    Signalman& man = MakeSignalman(world, knob);
    world.Destroy(man.gameObject());
    // A frame is run between Destroy and the checks. From here on man must not be touched, so the
    // checks go through the managers and the knob.
    world.Frame(1 / 60.f);
    EXPECT_TRUE(tower.Subscriptions("Bell", Priority::Medium).empty());
    EXPECT_TRUE(tower.Subscriptions("Horn", Priority::High).empty());
    EXPECT_TRUE(depot.Subscriptions("Crate", Priority::Low).empty());
    EXPECT_EQ(knob.onClick.listenerCount(), 0u);
}

TEST(Listening, MissingManagersSubscribeNothingAndGoneOnesAreSkipped) {
    host::World world;
    Tower& tower = *world.CreateObject("T").AddComponent<Tower>();
    Knob& knob = *world.CreateObject("K").AddComponent<Knob>();
    // No Depot yet: the crate line subscribes nothing.
    Signalman& early = MakeSignalman(world, knob);
    // Bell, Horn and the click make 3; the missing Depot neither fails nor stops the click line
    // after it.
    EXPECT_EQ(early.listeningCount(), 3u);

    Depot& depot = *world.CreateObject("D").AddComponent<Depot>();
    Signalman& late = MakeSignalman(world, knob);
    EXPECT_EQ(late.listeningCount(), 4u);
    // The depot and the knob go first; releasing skips them and still leaves the tower.
    world.Destroy(depot.gameObject());
    world.Destroy(knob.gameObject());
    world.Frame(1 / 60.f);
    // Two of the four sources are dead by now, so this has to skip the crate and the click and
    // still take Bell and Horn off the tower.
    late.Listen(false);
    EXPECT_EQ(late.listeningCount(), 0u);
    // Both Signalmen had subscribed to Bell; 2 less the late one's leaves 1.
    EXPECT_EQ(tower.Subscriptions("Bell", Priority::Medium).size(), 1u) << "the early one's stays";
    tower.Publish("Bell");
    EXPECT_EQ(early.heard, (std::vector<std::string>{"bell"}));
    EXPECT_TRUE(late.heard.empty());
}

TEST(Listening, PlainComponentsListenTooAndNothingChangesWhileQuitting) {
    host::World world;
    Tower& tower = *world.CreateObject("T").AddComponent<Tower>();
    Depot& depot = *world.CreateObject("D").AddComponent<Depot>();
    Lamp& lamp = *world.CreateObject("L").AddComponent<Lamp>();
    // MB_Listen dereferences this pointer, so it must be set before Listen(true).
    lamp.tower = &tower;
    lamp.Listen(true);
    EXPECT_EQ(lamp.listeningCount(), 3u);
    tower.Publish("Flash");
    // The tower holds the handler twice, so one publish gives 2 flashes; the depot holds it once
    // and brings the total to 3.
    EXPECT_EQ(lamp.flashes, 2);
    depot.Publish("Flash");
    EXPECT_EQ(lamp.flashes, 3);

    lamp.OnQuit();
    // After OnQuit this call changes nothing: MB_Listen is not run again, and the 3 subscriptions,
    // 2 of them on the tower, stay.
    lamp.Listen(false);
    EXPECT_EQ(lamp.listenCalls, 1);
    EXPECT_EQ(lamp.listeningCount(), 3u);
    EXPECT_EQ(tower.Subscriptions("Flash", Priority::Medium).size(), 2u);
}

TEST(Listening, AComponentDestroyedWhileListeningLeavesNothingBehind) {
    host::World world;
    Tower& tower = *world.CreateObject("T").AddComponent<Tower>();
    // There is no Depot in this world, so the lamp holds just its two subscriptions on the tower.
    Lamp& lamp = *world.CreateObject("L").AddComponent<Lamp>();
    lamp.tower = &tower;
    lamp.Listen(true);
    world.Destroy(lamp.gameObject());
    world.Frame(1 / 60.f);
    EXPECT_TRUE(tower.Subscriptions("Flash", Priority::Medium).empty());
}

// Lamps that note their number on each flash.
class NumberedLamp : public LifecycleExecutor {
public:
    int number = 0;
    // Owned by the test and shared by the lamps; it must be set before the first flash, as OnFlash
    // does not check it.
    std::vector<int>* seen = nullptr;
    void OnFlash(const host::Args&) { seen->push_back(number); }

protected:
    void MB_Listen(bool status) override {
        // Goes through the static Instance, so the Tower has to exist before Listen(true).
        if (status) On<&NumberedLamp::OnFlash>(Tower::Instance, "Flash", Priority::Low);
    }
};

TEST(Listening, ReleasingFromALongListTakesBackExactlyItsOwn) {
    host::World world;
    Tower& tower = *world.CreateObject("T").AddComponent<Tower>();
    std::vector<int> seen;
    std::vector<NumberedLamp*> lamps;
    for (int i = 0; i < 50; ++i) {
        NumberedLamp& lamp = *world.CreateObject("L").AddComponent<NumberedLamp>();
        lamp.number = i;
        lamp.seen = &seen;
        lamp.Listen(true);
        lamps.push_back(&lamp);
    }
    // Three in four leave, in a scattered order.
    std::vector<int> left;
    // 17 and 50 share no factor, so (i * 17) % 50 visits each lamp once: 0, 17, 34, 1 and so on.
    // (i * 17) % 4 equals i % 4, so i = 1, 5, ... 49 are passed over. That leaves 13 lamps
    // listening (17 for i = 1, 35 for i = 5) and releases 37.
    for (int i = 0; i < 50; ++i)
        if ((i * 17) % 4 != 1) lamps[static_cast<size_t>((i * 17) % 50)]->Listen(false);
    // Gathered by rising index, which is also the order of subscription, so comparing seen with
    // left checks the order as well as the membership.
    for (int i = 0; i < 50; ++i)
        if (lamps[static_cast<size_t>(i)]->listeningCount() == 1) left.push_back(i);
    // With nobody left the comparison below would pass without proving anything.
    ASSERT_FALSE(left.empty());
    tower.Publish("Flash");
    EXPECT_EQ(seen, left);
    // Every remaining one still releases its own.
    size_t remaining = left.size();
    // The decrement happens inside the check, so the first release expects 12 of the 13, and the
    // last expects 0.
    for (int i : left) {
        lamps[static_cast<size_t>(i)]->Listen(false);
        EXPECT_EQ(tower.Subscriptions("Flash", Priority::Low).size(), --remaining);
    }
    seen.clear();
    tower.Publish("Flash");
    EXPECT_TRUE(seen.empty());
}

}  // namespace
