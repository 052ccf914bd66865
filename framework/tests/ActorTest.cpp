/*
 * Checks how an actor joins its manager, exchanges events with it and leaves it again. Station
 * opens up the manager's protected publishing and can refuse pulls, while PingActor subscribes to
 * two events and records what reaches it. Each test builds its own World, adds components to
 * objects, and then compares the actor list, the subscription lists or the captured console with
 * what it expects. Where something is destroyed through the world, a Frame has to run before the
 * result is checked.
 */
#include "framework/Actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Manager.h"
#include "framework/tests/FrameworkTestSupport.h"
#include "host/core/Log.h"
#include "host/core/World.h"

namespace {

using namespace Vantoro::ManagerFramework;

class Station : public Manager<Station> {
public:
    using ManagerBase::DestroyActor;
    using ManagerBase::Publish;
    bool acceptPulls = true;
    int pulls = 0;

protected:
    bool OnPull(ActorBase& actor, std::string_view managerEvent, host::Args arguments) override {
        ++pulls;
        if (!acceptPulls) return false;
        // The base implementation publishes the event, so returning early above means that no
        // handler runs for a refused pull.
        return ManagerBase::OnPull(actor, managerEvent, arguments);
    }
};

// Listens to "Ping" on its manager and counts what it gets.
class PingActor : public Actor<Station> {
public:
    using Actor::Push;
    using ActorBase::Destroy;
    int inits = 0;
    std::vector<size_t> argumentCounts;
    std::vector<std::string> firstArguments;

    // Serves both "Ping" and "Pong", so the recorded counts do not tell the two events apart.
    void OnPing(const host::Args& args) {
        argumentCounts.push_back(args.size());
        if (!args.empty()) firstArguments.push_back(args[0].ToString());
    }

protected:
    void MB_Init() override { ++inits; }
    void MB_Listen(bool status) override {
        if (status) {
            Manager()->Subscribe("Ping", Subscription::Of<&PingActor::OnPing>(this));
            Manager()->Subscribe("Pong", Subscription::Of<&PingActor::OnPing>(this), Priority::Low);
        } else {
            // The subscription built here matches the one made when listening began, because
            // equality compares target and handler and not the object itself. "Pong" has to name
            // Low again: removal searches the list of the given priority, and the default would
            // look in Medium.
            Manager()->Unsubscribe("Ping", Subscription::Of<&PingActor::OnPing>(this));
            Manager()->Unsubscribe("Pong", Subscription::Of<&PingActor::OnPing>(this), Priority::Low);
        }
    }
};

TEST(Actor, WithoutItsManagerItIsDestroyedAtCreation) {
    fwtest::TempDataDir dir;
    fwtest::ShowLogs on(true);
    host::World world;
    // Called before the capture starts, so that anything logged here cannot upset the check for an
    // empty console.
    CoreManager::Instance_();
    host::LogCapture console;
    PingActor& actor = *world.CreateObject("A").AddComponent<PingActor>();
    // The component is gone after the next frame, so its end is checked through a Ref and not
    // through the plain reference.
    host::Ref<PingActor> ref = &actor;
    EXPECT_TRUE(actor.destroying());
    EXPECT_EQ(actor.inits, 0);
    EXPECT_FALSE(actor.Registered());
    EXPECT_TRUE(console.lines().empty()) << "silently";
    world.Frame(1 / 60.f);
    EXPECT_FALSE(ref.alive());

    // A manager that comes later does not know it.
    Station& station = *world.CreateObject("S").AddComponent<Station>();
    EXPECT_TRUE(station.Actors()->empty());
}

TEST(Actor, RegistersAndListensAtCreationBeforeManagersBegin) {
    host::World world;
    Station* station = nullptr;
    PingActor* actor = nullptr;
    {
        // The batch holds back initialisation until its scope closes. The actor is added before
        // any Station exists and still finds one; added outside a batch it would be destroyed at
        // creation, as in the previous test.
        host::World::InitBatch batch(world);
        actor = world.CreateObject("A").AddComponent<PingActor>();
        station = world.CreateObject("S").AddComponent<Station>();
    }
    EXPECT_EQ(actor->inits, 1);
    EXPECT_TRUE(actor->Registered());
    EXPECT_EQ(PingActor::Manager().Get(), station);
    EXPECT_EQ(station->Subscriptions("Ping", Priority::Medium).size(), 1u);
    station->Publish("Ping", 7);
    EXPECT_EQ(actor->firstArguments, (std::vector<std::string>{"7"}));
}

TEST(Actor, PushWithoutArgumentsDeliversAnEmptyArray) {
    host::World world;
    world.CreateObject("S").AddComponent<Station>();
    PingActor& sender = *world.CreateObject("A").AddComponent<PingActor>();
    PingActor& other = *world.CreateObject("B").AddComponent<PingActor>();
    // The push goes through the manager's OnPull, which publishes to all subscribers of the event,
    // so the sender receives its own event too.
    EXPECT_TRUE(sender.Push("Ping"));
    EXPECT_EQ(sender.argumentCounts, (std::vector<size_t>{0}));
    EXPECT_EQ(other.argumentCounts, (std::vector<size_t>{0}));

    EXPECT_TRUE(sender.Push("Ping", "first", 2));
    EXPECT_EQ(other.argumentCounts.back(), 2u);
    EXPECT_EQ(other.firstArguments.back(), "first");
}

TEST(Actor, PushReturnsWhatTheManagerAnswers) {
    fwtest::TempDataDir dir;
    fwtest::ShowLogs on(true);
    host::World world;
    Station& station = *world.CreateObject("S").AddComponent<Station>();
    PingActor& actor = *world.CreateObject("A").AddComponent<PingActor>();
    station.acceptPulls = false;
    // Capturing starts after both components exist, which leaves the push as the source of the
    // single line expected below.
    host::LogCapture console;
    EXPECT_FALSE(actor.Push("Ping", 1));
    EXPECT_EQ(station.pulls, 1);
    EXPECT_TRUE(actor.argumentCounts.empty());
    ASSERT_EQ(console.lines().size(), 1u);
    // A search for the last match limited to position 0 succeeds just when the line starts with
    // this text.
    EXPECT_EQ(console.lines()[0].text.rfind("### Info: Push status: False , ManagerEvent: \"Ping\"\n", 0),
              0u);
    // A refused push is still logged together with its arguments: the single value 1 shows up as
    // [1].
    EXPECT_NE(console.lines()[0].text.find("```\n[1]\n```"), std::string::npos);
}

TEST(Actor, DestroyingItUnregistersAndUnsubscribes) {
    host::World world;
    Station& station = *world.CreateObject("S").AddComponent<Station>();
    PingActor& gone = *world.CreateObject("A").AddComponent<PingActor>();
    PingActor& stays = *world.CreateObject("B").AddComponent<PingActor>();
    world.Destroy(gone.gameObject());
    world.Frame(1 / 60.f);
    ASSERT_EQ(station.Actors()->size(), 1u);
    EXPECT_EQ((*station.Actors())[0].Get(), &stays);
    // The lookup by exact type and the ordered actor list are separate tables, so the removal is
    // checked in both.
    EXPECT_EQ(station.GetActors<PingActor>().size(), 1u);
    EXPECT_EQ(station.Subscriptions("Ping", Priority::Medium).size(), 1u);
    EXPECT_EQ(station.Subscriptions("Pong", Priority::Low).size(), 1u);
    station.Publish("Ping");
    EXPECT_EQ(stays.argumentCounts.size(), 1u);
}

TEST(Actor, LeavingByItsOwnDestroyOrTheManagers) {
    fwtest::TempDataDir dir;
    fwtest::ShowLogs on(true);
    host::World world;
    Station& station = *world.CreateObject("S").AddComponent<Station>();
    PingActor& byManager = *world.CreateObject("A").AddComponent<PingActor>();
    PingActor& byItself = *world.CreateObject("B").AddComponent<PingActor>();
    host::LogCapture console;
    station.DestroyActor(byManager);
    EXPECT_TRUE(byManager.destroying());
    // Two actors were subscribed, so one is left before any frame has run. Registration is checked
    // later, after the frame that completes the destruction.
    EXPECT_EQ(station.Subscriptions("Ping", Priority::Medium).size(), 1u) << "stopped listening at once";
    byItself.Destroy();
    EXPECT_TRUE(console.Contains("### Warning: Actor destroying..."));
    EXPECT_TRUE(console.Contains("### Info: Listen status: False"));
    EXPECT_TRUE(station.Subscriptions("Ping", Priority::Medium).empty());
    world.Frame(1 / 60.f);
    EXPECT_TRUE(station.Actors()->empty());
    EXPECT_TRUE(console.Contains("(anonymous namespace)::PingActor Unregistered!"));
}

TEST(Actor, AReplacedManagerIsFoundByLaterActors) {
    host::World world;
    host::GameObject& first = world.CreateObject("S1");
    first.AddComponent<Station>();
    world.CreateObject("A").AddComponent<PingActor>();
    world.Destroy(first);
    world.Frame(1 / 60.f);
    // The reference shared by the actor type has to go dead with the first manager, or later
    // actors would not look for the second one.
    EXPECT_FALSE(PingActor::Manager().alive());

    Station& second = *world.CreateObject("S2").AddComponent<Station>();
    PingActor& late = *world.CreateObject("B").AddComponent<PingActor>();
    EXPECT_EQ(PingActor::Manager().Get(), &second);
    EXPECT_TRUE(late.Registered());
    // The count is 1 because the actor registered with the first manager is not carried over to
    // its successor.
    EXPECT_EQ(second.Actors()->size(), 1u);
}

TEST(Actor, PushWithTheManagerGoneIsRefused) {
    host::World world;
    host::GameObject& s = world.CreateObject("S");
    s.AddComponent<Station>();
    PingActor& actor = *world.CreateObject("A").AddComponent<PingActor>();
    world.Destroy(s);
    world.Frame(1 / 60.f);
    EXPECT_FALSE(actor.Push("Ping"));
}

TEST(Actor, QuittingUnsubscribesNothing) {
    host::World world;
    Station& station = *world.CreateObject("S").AddComponent<Station>();
    world.CreateObject("A").AddComponent<PingActor>();
    world.Frame(1 / 60.f);
    // Receives the number of subscriptions still present during the quit. It starts at 0, so the
    // expected 1 also shows that the hook ran.
    size_t unsubscribed = 0;
    // During the quit, listening changes are ignored: the registry and tables stay as they were.
    struct Watch : host::Component {
        Station* station = nullptr;
        size_t* seen = nullptr;
        void OnDestroyed() override { *seen = station->Subscriptions("Ping", Priority::Medium).size(); }
    };
    Watch& w = *world.CreateObject("W").AddComponent<Watch>();
    w.station = &station;
    w.seen = &unsubscribed;
    world.Quit();
    EXPECT_EQ(unsubscribed, 1u);
}

}  // namespace

namespace {

// Fails in its tick once told to.
class BrokenActor : public Actor<Station> {
public:
    bool fail = false;
    int ticks = 0;
    int* destroyedHooks = nullptr;  // outlives it
    void OnPing(const host::Args&) {}

protected:
    void MB_Listen(bool status) override {
        // There is no branch for false: the test below expects a subscription made through On to
        // be gone after destruction without one.
        if (status) On<&BrokenActor::OnPing>(Manager(), "Ping");
    }
    void MB_Tick() override {
        ++ticks;
        // Dereferencing an empty reference is what raises the fault; the cast merely discards the
        // result.
        if (fail) (void)host::Ref<host::GameObject>()->name();
    }
    void MB_OnDestroyed() override { ++*destroyedHooks; }
};

TEST(Actor, AFaultStopsTheActorAndItsDestructionStillUnregistersIt) {
    host::World world;
    Station& station = *world.CreateObject("S").AddComponent<Station>();
    int destroyedHooks = 0;
    BrokenActor& broken = *world.CreateObject("Broken").AddComponent<BrokenActor>();
    // Set before the first frame, since the destruction hook writes through this pointer, which
    // starts out null.
    broken.destroyedHooks = &destroyedHooks;
    PingActor& fine = *world.CreateObject("Fine").AddComponent<PingActor>();
    world.Frame(1 / 60.f);
    host::LogCapture console;
    broken.fail = true;
    world.Frame(1 / 60.f);
    world.Frame(1 / 60.f);
    // The first frame makes the count 1, and the failing one makes it 2 because the increment
    // comes before the fault. The third frame adds nothing, as a stopped actor is no longer
    // ticked.
    EXPECT_EQ(broken.ticks, 2);
    EXPECT_TRUE(broken.faulted());
    // Two frames ran after the failure was switched on, yet the fault is reported once.
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_EQ(console.lines()[0].text, "Broken (BrokenActor) stopped: dereferenced an empty reference");
    station.Publish("Ping");
    // The broken actor was created first and is still registered, but the publish gets past it to
    // the healthy one.
    EXPECT_EQ(fine.argumentCounts.size(), 1u);

    world.Destroy(broken.gameObject());
    world.Frame(1 / 60.f);
    // What remains belongs to the healthy actor: a fault does not keep the registration and the
    // subscription from being taken back on destruction.
    EXPECT_EQ(station.Actors()->size(), 1u);
    EXPECT_EQ(station.Subscriptions("Ping", Priority::Medium).size(), 1u);
    EXPECT_EQ(destroyedHooks, 0) << "no more game code of a stopped component";
}

}  // namespace
