/*
 * Exercises the event bus, the life of managers and the actor registry against a real host world.
 * The Bus fixture supplies a world, a BusManager and a shared call log; listeners append their
 * label to that log, so its order is the order of delivery. The manager life and registry tests
 * build their own worlds instead. Destruction is checked only after a World::Frame call, since a
 * destroyed component can still be read until then. T::Instance is static and outlasts a test, so
 * each world must take its managers with it before the next one begins.
 */
#include "framework/Manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include <version>

#include "framework/Actor.h"
#include "framework/Subscription.h"
#include "framework/tests/FrameworkTestSupport.h"
#include "host/core/Log.h"
#include "host/core/World.h"

namespace {

using namespace Vantoro::ManagerFramework;

// Brings the protected Publish overloads and Destroy into public scope, so that a test can act as
// the manager itself.
class BusManager : public Manager<BusManager> {
public:
    using ManagerBase::Destroy;
    using ManagerBase::Publish;
};

// A subscriber that notes its name on each call and may act once called.
class Listener : public host::Component {
public:
    std::string label;
    std::vector<std::string>* calls = nullptr;
    std::function<void(const host::Args&)> then;
    host::Args lastArgs;
    std::vector<std::string> lastTexts;

    void OnEvent(const host::Args& args) {
        // Noted before the follow-up action runs, so a handler that throws there still shows up in
        // the call log.
        if (calls) calls->push_back(label);
        lastTexts.clear();
        // Kept as text because Publish builds the argument array for the duration of the call, and
        // it is gone once Publish returns.
        for (const host::Value& v : args) lastTexts.push_back(v.ToString());
        if (then) then(args);
    }
    // Builds a new Subscription on each call; Unsubscribe still finds the earlier one, because
    // equality compares target, handler key and handle.
    Subscription sub() { return Subscription::Of<&Listener::OnEvent>(this); }
};

class Bus : public ::testing::Test {
protected:
    Listener& Make(const std::string& label) {
        Listener& l = *world.CreateObject(label).AddComponent<Listener>();
        l.label = label;
        l.calls = &calls;
        return l;
    }
    host::World world;
    // The initialiser creates the manager inside world, so world has to stay declared above it.
    BusManager& manager = *world.CreateObject("Bus").AddComponent<BusManager>();
    std::vector<std::string> calls;
};

using Names = std::vector<std::string>;

// "l0", "l1", ...
std::string Label(int i) {
    std::string label = std::to_string(i);
    label.insert(label.begin(), 'l');
    return label;
}

TEST_F(Bus, HighThenMediumThenLowEachInSubscriptionOrder) {
    Listener& low = Make("low");
    Listener& high = Make("high");
    Listener& medium = Make("medium");
    Listener& medium2 = Make("medium2");
    // The order of subscribing differs from the expected order of calls, so the priorities must do
    // the sorting. The last of the four leaves the priority out and relies on the default being
    // Medium.
    manager.Subscribe("E", low.sub(), Priority::Low);
    manager.Subscribe("E", high.sub(), Priority::High);
    manager.Subscribe("E", medium.sub(), Priority::Medium);
    manager.Subscribe("E", medium2.sub());
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"high", "medium", "medium2", "low"}));
}

TEST_F(Bus, AnyOtherPriorityValueIsMedium) {
    Listener& odd = Make("odd");
    Listener& high = Make("high");
    Listener& low = Make("low");
    manager.Subscribe("E", low.sub(), Priority::Low);
    manager.Subscribe("E", odd.sub(), static_cast<Priority>(7));
    manager.Subscribe("E", high.sub(), Priority::High);
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"high", "odd", "low"}));
    EXPECT_EQ(manager.Subscriptions("E", Priority::Medium).size(), 1u);
    // 7 and -5 both lie outside the enum and both count as Medium, so this finds the entry
    // although the two numbers differ.
    manager.Unsubscribe("E", odd.sub(), static_cast<Priority>(-5));
    EXPECT_TRUE(manager.Subscriptions("E", Priority::Medium).empty());
}

TEST_F(Bus, SameSubscriptionTwiceRunsTwiceAndUnsubscribesOneAtATime) {
    Listener& a = Make("a");
    manager.Subscribe("E", a.sub());
    manager.Subscribe("E", a.sub());
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"a", "a"}));
    calls.clear();
    // Removes the first of two equal entries and leaves the other, so the next publish makes one
    // call.
    manager.Unsubscribe("E", Subscription::Of<&Listener::OnEvent>(&a));  // built anew
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"a"}));
}

TEST_F(Bus, UnsubscribingUnderAnotherPriorityOrAnotherEventChangesNothing) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    manager.Subscribe("E", a.sub(), Priority::High);
    manager.Unsubscribe("E", a.sub(), Priority::Medium);
    manager.Unsubscribe("e", a.sub(), Priority::High);  // names are case-sensitive
    manager.Unsubscribe("E", b.sub(), Priority::High);  // never subscribed
    manager.Unsubscribe("Nothing", a.sub());
    // Together the two publishes give a single call: "E" still has its High subscriber, and "e" is
    // a different event that nobody listens to.
    manager.Publish("E");
    manager.Publish("e");
    EXPECT_EQ(calls, (Names{"a"}));
}

TEST_F(Bus, HandlersReceiveTheArgumentsByPosition) {
    Listener& a = Make("a");
    host::Ref<Listener> self = &a;
    std::vector<int> sizes;
    a.then = [&](const host::Args& args) { sizes.push_back(static_cast<int>(args.size())); };
    manager.Subscribe("E", a.sub());
    // Each argument is turned into a host::Value of its own kind, which the expected texts show:
    // the bool reads "True" and the component reference reads as object name and class.
    manager.Publish("E", true, 0.25f, 3, "text", host::Value(self));
    EXPECT_EQ(a.lastTexts, (Names{"True", "0.25", "3", "text", "a (Listener)"}));
    manager.Publish("E");
    EXPECT_TRUE(a.lastTexts.empty());
    // A braced list cannot be deduced by the variadic template, so this goes through the
    // initializer_list overload and still arrives as two separate arguments.
    manager.Publish("E", {host::Value(1), host::Value(2)});
    EXPECT_EQ(a.lastTexts, (Names{"1", "2"}));
    EXPECT_EQ(sizes, (std::vector<int>{5, 0, 2}));
}

TEST_F(Bus, RemovingALaterSubscriberOfTheSameLevelTakesEffectNextTime) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    // The publish walks a snapshot of the level. Removing b only marks that snapshot stale, so b
    // is still called this time and missing from the fresh one made for the next publish.
    a.then = [&](const host::Args&) { manager.Unsubscribe("E", b.sub()); };
    manager.Subscribe("E", a.sub());
    manager.Subscribe("E", b.sub());
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"a", "b"}));
    calls.clear();
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"a"}));
}

TEST_F(Bus, AddingToTheSameLevelTakesEffectNextTime) {
    Listener& a = Make("a");
    Listener& c = Make("c");
    bool added = false;
    a.then = [&](const host::Args&) {
        // The flag keeps the second publish from subscribing c again. The first publish walks the
        // snapshot taken before c was added, so c is heard from the second one on.
        if (!added) manager.Subscribe("E", c.sub());
        added = true;
    };
    manager.Subscribe("E", a.sub());
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"a"}));
    calls.clear();
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"a", "c"}));
}

TEST_F(Bus, ChangesToALaterLevelTakeEffectInTheSamePublish) {
    Listener& high = Make("high");
    Listener& low1 = Make("low1");
    Listener& low2 = Make("low2");
    high.then = [&](const host::Args&) {
        manager.Unsubscribe("E", low1.sub(), Priority::Low);
        manager.Subscribe("E", low2.sub(), Priority::Low);
    };
    manager.Subscribe("E", high.sub(), Priority::High);
    manager.Subscribe("E", low1.sub(), Priority::Low);
    manager.Publish("E");
    // low1 is gone and low2 is called within the same publish, so the Low list is read only after
    // the High handlers have run. Fetching all three snapshots up front would give "high", "low1"
    // instead.
    EXPECT_EQ(calls, (Names{"high", "low2"}));
}

TEST_F(Bus, AThrowingHandlerStopsItsComponentAndThePublishGoesOn) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    Listener& c = Make("c");
    Listener& d = Make("d");
    b.then = [](const host::Args& args) { (void)host::Arg(args, 0).AsInt(); };  // a bad cast
    c.then = [](const host::Args&) { throw std::runtime_error("handler failed"); };
    manager.Subscribe("E", a.sub(), Priority::High);
    manager.Subscribe("E", b.sub());
    manager.Subscribe("E", c.sub());
    manager.Subscribe("E", d.sub(), Priority::Low);
    host::LogCapture console;
    EXPECT_NO_THROW(manager.Publish("E", "text"));
    EXPECT_EQ(calls, (Names{"a", "b", "c", "d"}));
    EXPECT_TRUE(b.faulted());
    EXPECT_TRUE(c.faulted());
    EXPECT_FALSE(a.faulted());
    // One error line for each stopped component; the exceptions themselves do not reach the
    // publisher.
    ASSERT_EQ(console.Count(host::LogType::Error), 2u);
    EXPECT_TRUE(console.Contains("b (Listener) stopped: "));
    EXPECT_TRUE(console.Contains("c (Listener) stopped: handler failed"));
    // Stopped components hear nothing more; the others go on.
    calls.clear();
    // b and c were not unsubscribed. Their entries remain, but live() is false for a faulted
    // target, so they are passed over.
    manager.Publish("E", "text");
    EXPECT_EQ(calls, (Names{"a", "d"}));
}

TEST_F(Bus, AHandlerRemovingMostOfItsLevelStillRunsThemAllThisTime) {
    std::vector<Listener*> listeners;
    for (int i = 0; i < 40; ++i) {
        listeners.push_back(&Make(Label(i)));
        manager.Subscribe("E", listeners.back()->sub());
    }
    // The first removes all but every fifth, enough for the list to be packed meanwhile.
    listeners[0]->then = [&](const host::Args&) {
        listeners[0]->then = nullptr;
        // Takes out 32 of the 40 entries, more than the half at which holes are squeezed out of
        // the list, while the publish is still walking its snapshot.
        for (int i = 39; i >= 0; --i)
            if (i % 5 != 0) manager.Unsubscribe("E", listeners[static_cast<size_t>(i)]->sub());
        // l1 was just removed and is added again as a new entry at the end, which is why it comes
        // after l35 in the second publish.
        manager.Subscribe("E", listeners[1]->sub());
    };
    manager.Publish("E");
    ASSERT_EQ(calls.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(calls[static_cast<size_t>(i)], Label(i));
    calls.clear();
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"l0", "l5", "l10", "l15", "l20", "l25", "l30", "l35", "l1"}));
}

TEST_F(Bus, HandlersMayPublishAgain) {
    Listener& outer = Make("outer");
    Listener& inner = Make("inner");
    outer.then = [&](const host::Args&) {
        manager.Unsubscribe("Outer", outer.sub());  // replaces the array being walked
        manager.Publish("Inner", 1);
    };
    manager.Subscribe("Outer", outer.sub());
    manager.Subscribe("Outer", inner.sub());
    manager.Subscribe("Inner", inner.sub());
    manager.Publish("Outer");
    // The first "inner" comes from the nested publish. The second comes from the walk over
    // "Outer", which carries on after the nested call returns although its first subscriber has
    // removed itself.
    EXPECT_EQ(calls, (Names{"outer", "inner", "inner"}));
}

TEST_F(Bus, EventNamesMatchExactlyWhateverTheirLength) {
    Listener& a = Make("a");
    std::vector<std::string> names;
    // Each name is a prefix of the next, and all forty events exist before the first look-up, so
    // near misses compete within one table.
    for (size_t length = 1; length <= 40; ++length) {
        std::string name;
        for (size_t i = 0; i < length; ++i) name += static_cast<char>('a' + i % 26);
        names.push_back(name);
        manager.Subscribe(name, a.sub());
    }
    for (const std::string& name : names) {
        calls.clear();
        manager.Publish(name);
        EXPECT_EQ(calls.size(), 1u) << name;
        for (size_t pos = 0; pos < name.size(); ++pos) {
            std::string other = name;
            // The names hold only lower-case letters, so the changed one matches none of them. Up
            // to 16 bytes the two words kept in a slot hold the whole name; beyond that they hold
            // the first and last 8. In a 17-byte name a change at position 8 falls between them,
            // and only comparing the full name reveals it.
            other[pos] = 'Z';
            calls.clear();
            manager.Publish(other);
            EXPECT_TRUE(calls.empty()) << other;
        }
        calls.clear();
        manager.Publish(name + "!");
        // Every subscribed name starts with 'a' and none contains '!', so neither the lengthened
        // nor the shortened name can be one of the other events.
        manager.Publish(name.substr(1));
        EXPECT_TRUE(calls.empty()) << name;
    }
}

// An interned name and the plain string reach the same event, whichever was used to
// subscribe; an interned name of an event this manager has never seen (or one made after the
// event) reaches nobody, or the event's subscribers, exactly as the string would.
TEST_F(Bus, InternedNamesReachTheSameEventsAsTheirStrings) {
    static const EventName kEarly("Interned_Early");
    Listener& a = Make("a");
    Listener& b = Make("b");
    manager.Subscribe(kEarly, a.sub(), Priority::Low);
    // Same event, now by plain string. The expected "b", "a" proves that both subscriptions landed
    // in one set of tables, since High goes before Low there.
    manager.Subscribe("Interned_Early", b.sub(), Priority::High);
    manager.Publish(kEarly, 7);
    EXPECT_EQ(calls, (Names{"b", "a"}));
    EXPECT_EQ(a.lastTexts, (std::vector<std::string>{"7"}));
    calls.clear();
    manager.Publish("Interned_Early");
    EXPECT_EQ(calls, (Names{"b", "a"}));

    manager.Subscribe("Interned_Late", a.sub());
    // Interned after the event was created from a string, so the event could not have been filed
    // under this number at the time and has to be matched by name.
    const EventName late("Interned_Late");
    const EventName unknown("Interned_Nobody");
    EXPECT_EQ(late.id(), EventName("Interned_Late").id());
    EXPECT_NE(late.id(), unknown.id());
    EXPECT_EQ(late.name(), "Interned_Late");
    calls.clear();
    manager.Publish(late);
    manager.Publish(unknown);
    EXPECT_EQ(calls, (Names{"a"}));

    // The entry was made with the string and is removed through the interned name. With b
    // unsubscribed and a destroyed below, nobody is left to hear the event.
    manager.Unsubscribe(kEarly, b.sub(), Priority::High);
    world.Destroy(a.gameObject());
    world.Frame(1 / 60.f);
    calls.clear();
    manager.Publish(kEarly);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Bus, AHandlerAddingManyEventsDoesNotDisturbThePublishUnderWay) {
    Listener& high = Make("high");
    Listener& low = Make("low");
    high.then = [&](const host::Args&) {
        // A hundred new events make the name table grow in the middle of a publish. The tables of
        // "E" are held by pointer and stay where they are, so the walk can go on to its Low level.
        for (int i = 0; i < 100; ++i) manager.Subscribe("Added" + std::to_string(i), low.sub());
        manager.Unsubscribe("E", high.sub(), Priority::High);
    };
    manager.Subscribe("E", high.sub(), Priority::High);
    manager.Subscribe("E", low.sub(), Priority::Low);
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"high", "low"}));
    calls.clear();
    manager.Publish("E");
    manager.Publish("Added57");
    // One "low" comes from "E", whose High handler removed itself, and the other from "Added57",
    // one of the events added during the first publish.
    EXPECT_EQ(calls, (Names{"low", "low"}));
}

TEST_F(Bus, AnEmptiedListCanBeFilledAgain) {
    Listener& a = Make("a");
    manager.Subscribe("E", a.sub());
    manager.Unsubscribe("E", a.sub());
    manager.Publish("E");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(manager.Subscriptions("E", Priority::Medium).empty());
    // An emptied list has no snapshot and publishing skips it, so adding an entry must mark the
    // list stale again or a would never be heard.
    manager.Subscribe("E", a.sub());
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"a"}));
}

TEST_F(Bus, AnEventNobodySubscribedToReachesNobody) {
    Listener& a = Make("a");
    manager.Subscribe("E", a.sub());
    manager.Publish("Other", 1, 2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Bus, ADestroyedTargetIsNotCalled) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    manager.Subscribe("E", a.sub());
    manager.Subscribe("E", b.sub());
    world.Destroy(a.gameObject());
    world.Frame(1 / 60.f);
    // a was destroyed without unsubscribing. Its handle no longer resolves, so the leftover entry
    // is skipped and b behind it is still reached.
    manager.Publish("E");
    EXPECT_EQ(calls, (Names{"b"}));
}

int freeCalls = 0;
void FreeHandler(const host::Args& args) {
    // Adds the first argument rather than counting calls, so a total of 5 proves both that the
    // call came and that the argument arrived.
    freeCalls += host::Arg(args, 0).AsInt();
}

TEST_F(Bus, FreeFunctionsAndContextHandlers) {
    freeCalls = 0;
    int counter = 0;
    // Only the address matters: it identifies the handler, so it must be the same object for
    // subscribing and unsubscribing.
    static const char key = 0;
    auto withContext = Subscription::Of(&key, &counter, [](void* c, host::Args) { ++*static_cast<int*>(c); });
    manager.Subscribe("E", Subscription::Of<&FreeHandler>());
    manager.Subscribe("E", withContext);
    manager.Publish("E", 5);
    EXPECT_EQ(freeCalls, 5);
    EXPECT_EQ(counter, 1);
    manager.Unsubscribe("E", Subscription::Of<&FreeHandler>());
    // This lambda is a different function from the one subscribed, yet it matches: the function
    // pointer takes no part in equality, only target, key and handle do.
    manager.Unsubscribe("E", Subscription::Of(&key, &counter, [](void*, host::Args) {}));
    manager.Publish("E", 5);
    EXPECT_EQ(freeCalls, 5);
    EXPECT_EQ(counter, 1);
}

// Two handlers with the same signature and empty bodies, so that on one target only their keys can
// tell the subscriptions apart.
struct Two : host::Component {
    void One(const host::Args&) {}
    void Other(const host::Args&) {}
};

TEST(SubscriptionEquality, SameTargetAndHandlerOnly) {
    host::World world;
    Listener& a = *world.CreateObject("a").AddComponent<Listener>();
    Listener& b = *world.CreateObject("b").AddComponent<Listener>();
    Two& t = *world.CreateObject("t").AddComponent<Two>();
    EXPECT_EQ(Subscription::Of<&Listener::OnEvent>(&a), Subscription::Of<&Listener::OnEvent>(&a));
    EXPECT_NE(Subscription::Of<&Listener::OnEvent>(&a), Subscription::Of<&Listener::OnEvent>(&b));
    EXPECT_NE(Subscription::Of<&Two::One>(&t), Subscription::Of<&Two::Other>(&t));
    EXPECT_EQ(Subscription::Of<&Listener::OnEvent>(&a).ToString(), "a (Listener)");
}

TEST(BusLog, SubscribePublishAndUnsubscribeAreLogged) {
    // Declared first and so destroyed last: the temporary directory and the logging switch both
    // outlast the world.
    fwtest::TempDataDir dir;
    fwtest::ShowLogs on(true);
    host::World world;
    BusManager& manager = *world.CreateObject("Bus").AddComponent<BusManager>();
    Listener& a = *world.CreateObject("R").AddComponent<Listener>();
    // Started once the manager and the listener exist, so that the exact count of three lines
    // covers just the three bus calls.
    host::LogCapture console;
    manager.Subscribe("Ev", a.sub(), Priority::High);
    manager.Publish("Ev", 1, "x");
    manager.Unsubscribe("Ev", a.sub(), Priority::High);
    ASSERT_EQ(console.lines().size(), 3u);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the line begins with this text.
    EXPECT_EQ(console.lines()[0].text.rfind(
                  "### Info: R (Listener) Subscribed! ManagerEvent: \"Ev\" Priority: High\n", 0),
              0u)
        << console.lines()[0].text;
#ifdef __cpp_lib_source_location  // the caller is named only where the library says where it is
    EXPECT_NE(console.lines()[0].text.find("(Method) Vantoro::ManagerFramework::ManagerBase.Subscribe"),
              std::string::npos);
#endif
    EXPECT_EQ(console.lines()[1].text.rfind("### Info: Published! ManagerEvent: \"Ev\"\n", 0), 0u);
    // The two arguments are written as one array, "[1, x]", with the text unquoted.
    EXPECT_NE(console.lines()[1].text.find("```\n[1, x]\n```\n***\n"), std::string::npos);
    EXPECT_EQ(console.lines()[2].text.rfind(
                  "### Info: R (Listener) Unsubscribed! ManagerEvent: \"Ev\" Priority: High\n", 0),
              0u);
}

// ---------------------------------------------------------------- the manager's own life

class Rival : public Manager<Rival> {
public:
    using ManagerBase::Publish;
};

TEST(ManagerLife, DuplicateIsDestroyedAndTheFirstKeepsItsState) {
    host::World world;
    Rival& first = *world.CreateObject("First").AddComponent<Rival>();
    world.Frame(1 / 60.f);
    Listener& l = *world.CreateObject("L").AddComponent<Listener>();
    std::vector<std::string> calls;
    l.calls = &calls;
    l.label = "l";
    first.Subscribe("E", l.sub());

    // Held by Ref because Init_ has already asked for the duplicate's destruction; a plain
    // reference would dangle after the next frame.
    host::Ref<Rival> second = world.CreateObject("Second").AddComponent<Rival>();
    EXPECT_FALSE(second->Registered());
    world.Frame(1 / 60.f);
    EXPECT_FALSE(second.alive());
    // The duplicate was not registered, so its OnDestroyed_ leaves Instance and the CoreManager
    // entry alone. Without that check its end would cut off the first manager.
    EXPECT_EQ(Rival::Instance.Get(), &first);
    EXPECT_TRUE(first.Registered());
    EXPECT_EQ(CoreManager::Instance_().GetManager_<Rival>(), &first);
    first.Publish("E");
    EXPECT_EQ(calls, (Names{"l"}));
}

TEST(ManagerLife, InstanceIsSetOnCreationAndClearedOnDestruction) {
    host::World world;
    // Instance is shared by all tests in the process, so this also requires that the Rival of an
    // earlier test is no longer alive.
    EXPECT_FALSE(Rival::Instance.alive());
    Rival& m = *world.CreateObject("M").AddComponent<Rival>();
    EXPECT_EQ(Rival::Instance.Get(), &m);
    EXPECT_TRUE(m.Registered());
    EXPECT_EQ(m.gameObject().sceneId(), host::World::kDontDestroyOnLoadScene);

    world.Destroy(m.gameObject());
    world.Frame(1 / 60.f);
    EXPECT_FALSE(Rival::Instance.alive());
    EXPECT_EQ(CoreManager::Instance_().GetManager_<Rival>(), nullptr);

    // The old manager was unregistered when it was destroyed, so this one is accepted instead of
    // being treated as a duplicate.
    Rival& again = *world.CreateObject("Again").AddComponent<Rival>();
    EXPECT_EQ(Rival::Instance.Get(), &again);
    EXPECT_TRUE(again.Registered());
}

TEST(ManagerLife, NonPersistentManagerGoesWithASceneChange) {
    fwtest::TempDataDir dir;
    fwtest::ShowLogs on(true);
    host::LogCapture console;
    host::World world;
    Rival& stays = *world.CreateObject("Stays").AddComponent<Rival>();
    // Persistent is cleared while the object is inactive, before the creation hook runs;
    // activating the object afterwards lets the manager register with the setting in place.
    BusManager& goes =
        fwtest::MakeInactive<BusManager>(world, "Goes", [](BusManager& m) { m.Persistent = false; });
    goes.gameObject().SetActive(true);
    host::Ref<BusManager> goesRef = &goes;
    world.Frame(1 / 60.f);  // begin hooks: both listen

    // Init_ marks both managers' objects to survive loading, so the load itself spares them.
    // BusManager goes because of its Persistent setting, while Rival keeps the default and stays.
    world.LoadScene("Next");
    world.Frame(1 / 60.f);
    EXPECT_FALSE(goesRef.alive());
    EXPECT_FALSE(BusManager::Instance.alive());
    EXPECT_EQ(Rival::Instance.Get(), &stays);
    EXPECT_TRUE(console.Contains("### Warning: _IsSingletonManager is false!"));
    EXPECT_TRUE(console.Contains("### Warning: Manager destroying..."));
}

TEST(ManagerLife, PersistentIsAField) {
    // Rival lists no fields of its own, so finding this one shows that the lookup reaches the
    // field list of ManagerBase through a derived manager.
    const host::Field* f = host::ComponentTypeOf<Rival>().fields->Find("Persistent", nullptr, nullptr);
    ASSERT_NE(f, nullptr);
}

// ---------------------------------------------------------------- actor registry

class Registry : public Manager<Registry> {};
class Worker : public Actor<Registry> {};
// Derives from Worker to show that asking for Worker does not bring in its subclasses.
class Foreman : public Worker {};
class Visitor : public Actor<Registry> {};

TEST(ActorRegistry, ByExactType) {
    host::World world;
    Registry& manager = *world.CreateObject("R").AddComponent<Registry>();
    EXPECT_TRUE(manager.GetActors<Worker>().empty());
    EXPECT_TRUE(manager.Actors()->empty());

    Worker& w1 = *world.CreateObject("w1").AddComponent<Worker>();
    Foreman& f = *world.CreateObject("f").AddComponent<Foreman>();
    Worker& w2 = *world.CreateObject("w2").AddComponent<Worker>();

    auto workers = manager.GetActors<Worker>();
    // Three actors pass for a Worker, but the Foreman between them is filed under its own type, so
    // two are returned.
    ASSERT_EQ(workers.size(), 2u);
    EXPECT_EQ(workers[0].Get(), &w1);
    EXPECT_EQ(workers[1].Get(), &w2);
    auto foremen = manager.GetActors<Foreman>();
    ASSERT_EQ(foremen.size(), 1u);
    EXPECT_EQ(foremen[0].Get(), &f);
    EXPECT_TRUE(manager.GetActors<Visitor>().empty());
    ASSERT_EQ(manager.Actors()->size(), 3u);
    // The full list mixes the types in registration order: w1, f, w2.
    EXPECT_EQ((*manager.Actors())[1].Get(), &f);
    EXPECT_TRUE(w1.Registered());
}

TEST(ActorRegistry, DestroyingAnActorRemovesItEverywhere) {
    host::World world;
    Registry& manager = *world.CreateObject("R").AddComponent<Registry>();
    Worker& w1 = *world.CreateObject("w1").AddComponent<Worker>();
    Worker& w2 = *world.CreateObject("w2").AddComponent<Worker>();
    Visitor& v = *world.CreateObject("v").AddComponent<Visitor>();
    // Actors() returns a reference to a shared_ptr, and auto copies it. That copy keeps the old
    // list alive when the manager makes a new one.
    auto before = manager.Actors();

    world.Destroy(w1.gameObject());
    world.Frame(1 / 60.f);
    auto workers = manager.GetActors<Worker>();
    ASSERT_EQ(workers.size(), 1u);
    EXPECT_EQ(workers[0].Get(), &w2);
    ASSERT_EQ(manager.Actors()->size(), 2u);
    EXPECT_EQ((*manager.Actors())[0].Get(), &w2);
    EXPECT_EQ((*manager.Actors())[1].Get(), &v);
    EXPECT_EQ(before->size(), 3u) << "an earlier snapshot is never edited";
}

// Many comings and goings, in a scattered order: the registry keeps registration order and
// forgets exactly the destroyed, however its lists are packed along the way.
TEST(ActorRegistry, ManyComingsAndGoingsKeepTheOrder) {
    host::World world;
    Registry& manager = *world.CreateObject("R").AddComponent<Registry>();
    std::vector<host::Component*> all;
    for (int i = 0; i < 60; ++i) {
        host::GameObject& o = world.CreateObject(Label(i));
        // Positions 0, 3, 6 and so on become Visitors: 20 of them among 40 Workers, so the type
        // tables and the full list get their holes in different places.
        if (i % 3 == 0)
            all.push_back(o.AddComponent<Visitor>());
        else
            all.push_back(o.AddComponent<Worker>());
    }
    std::vector<host::Component*> expected;
    for (int round = 0; round < 3; ++round) {
        // Each round destroys about half of what is left, from the back and the front alike.
        expected.clear();
        for (size_t i = 0; i < all.size(); ++i) {
            // 7 is odd, so this tests whether i + round is even: rounds 0 and 2 destroy the even
            // positions, round 1 the odd ones. With one late Worker added each time, the 60 actors
            // shrink to 31, then 17, then 9.
            if ((i * 7 + static_cast<size_t>(round)) % 2 == 0)
                world.Destroy(all[i]->gameObject());
            else
                expected.push_back(all[i]);
        }
        world.Frame(1 / 60.f);
        // Drops the pointers to destroyed actors, so that the next round and the final clean-up
        // touch only living ones.
        all = expected;
        const auto actors = manager.Actors();
        ASSERT_EQ(actors->size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ((*actors)[i].Get(), expected[i]);
        std::vector<host::Component*> workers;
        // The cast would accept subclasses of Worker too, but no Foreman is created here, so it
        // agrees with the exact-type look-up.
        for (host::Component* c : expected)
            if (dynamic_cast<Worker*>(c)) workers.push_back(c);
        const auto listed = manager.GetActors<Worker>();
        ASSERT_EQ(listed.size(), workers.size());
        for (size_t i = 0; i < workers.size(); ++i) EXPECT_EQ(listed[i].Get(), workers[i]);
        // New ones go to the end.
        Worker& late = *world.CreateObject("late").AddComponent<Worker>();
        // Appended here as well, so that the expected order of the next round has the newcomer
        // last, as the registry does.
        all.push_back(&late);
        EXPECT_EQ(manager.Actors()->back().Get(), &late);
    }
    for (host::Component* c : all) world.Destroy(c->gameObject());
    world.Frame(1 / 60.f);
    EXPECT_TRUE(manager.Actors()->empty());
    EXPECT_TRUE(manager.GetActors<Worker>().empty());
}

}  // namespace
