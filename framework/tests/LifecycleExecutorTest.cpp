/*
 * Verifies the order in which a lifecycle executor receives its calls: for a host hook, the
 * internal stage (names ending in an underscore) comes first and the user hook (names starting
 * with MB_) second. Test components write their calls through Note into a list owned by the Calls
 * fixture, and the tests compare that list with the expected sequence. Clearing the list between
 * steps separates creation from frames and shutdown. Other tests cover which frame hooks a class
 * is recorded as using, taking over a hook, and execution order between types.
 */
#include "framework/LifecycleExecutor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Manager.h"
#include "framework/tests/FrameworkTestSupport.h"
#include "host/core/World.h"

namespace {

using namespace Vantoro::ManagerFramework;

// Points at the running fixture's list. It is null outside Calls tests, where Note then does
// nothing.
std::vector<std::string>* g_calls = nullptr;
void Note(const std::string& what) {
    if (g_calls) g_calls->push_back(what);
}

// Notes every internal stage and user hook it receives.
class Recorder : public LifecycleExecutor {
public:
    // Both switches must be set before the hooks they affect run. Tests do this through
    // MakeInactive, since adding to an active object runs initialization at once.
    bool initResult = true;
    bool listenInQuit = false;

protected:
    void Listen_(bool s) override { Note(std::string("Listen_(") + (s ? "1" : "0") + ")"); }
    bool Init_() override {
        Note("Init_");
        return initResult;
    }
    void FixedTick_() override { Note("FixedTick_"); }
    void LateTick_() override { Note("LateTick_"); }
    void OnQuit_() override {
        // Reading the flag inside the stage shows whether it was already set when the quit stage
        // began, not merely afterwards.
        Note(std::string("OnQuit_ ") + (m_ShuttingDown ? "quitting" : "running"));
        // Tries to change listening from within quitting; a Listen_ entry in the list would show
        // that the request got through.
        if (listenInQuit) Listen(true);
    }
    void OnDestroyed_() override { Note("OnDestroyed_"); }
    void OnDisabled_() override { Note("OnDisabled_"); }
    void OnEnabled_() override { Note("OnEnabled_"); }
    void Begin_() override { Note("Begin_"); }
    void Tick_() override { Note("Tick_"); }

    void MB_Listen(bool s) override { Note(std::string("MB_Listen(") + (s ? "1" : "0") + ")"); }
    void MB_Init() override { Note("MB_Init"); }
    void MB_FixedTick() override { Note("MB_FixedTick"); }
    void MB_LateTick() override { Note("MB_LateTick"); }
    void MB_OnQuit() override {
        Note("MB_OnQuit");
        if (listenInQuit) Listen(false);
    }
    void MB_OnDestroyed() override { Note("MB_OnDestroyed"); }
    void MB_OnDisabled() override { Note("MB_OnDisabled"); }
    void MB_OnEnabled() override { Note("MB_OnEnabled"); }
    void MB_Begin() override { Note("MB_Begin"); }
    void MB_Tick() override { Note("MB_Tick"); }
};

// Takes over its begin hook: only its own begin runs, not Begin_.
class TakesOverBegin : public Recorder {
public:
    // Done in the constructor so that the choice is in place before the host can send the begin
    // hook. The inherited Begin_ still exists but is bypassed.
    TakesOverBegin() { TakeOver(Hook::Begin); }

protected:
    void MB_Begin() override { Note("own OnBegin"); }
};

class Calls : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    std::vector<std::string> calls;
};

using Steps = std::vector<std::string>;

TEST_F(Calls, EachHostHookRunsItsStageThenItsUserHook) {
    host::World world;
    host::GameObject& object = world.CreateObject("R");
    Recorder& r = *object.AddComponent<Recorder>();
    // The object is active, so initialization and enabling have already happened inside
    // AddComponent, before a frame has run.
    EXPECT_EQ(calls, (Steps{"Init_", "MB_Init", "OnEnabled_", "MB_OnEnabled"}));

    calls.clear();
    world.Frame(0.02f);  // one fixed step
    EXPECT_EQ(calls, (Steps{"Begin_", "MB_Begin", "FixedTick_", "MB_FixedTick", "Tick_", "MB_Tick",
                            "LateTick_", "MB_LateTick"}));

    calls.clear();
    r.Listen(true);
    r.Listen(false);
    EXPECT_EQ(calls, (Steps{"Listen_(1)", "MB_Listen(1)", "Listen_(0)", "MB_Listen(0)"}));

    calls.clear();
    // Deactivating sends the disable pair right away. Destroying the inactive object must then add
    // only the destroy pair, not a second disable.
    object.SetActive(false);
    world.Destroy(object);
    world.Frame(0.001f);
    EXPECT_EQ(calls, (Steps{"OnDisabled_", "MB_OnDisabled", "OnDestroyed_", "MB_OnDestroyed"}));
}

// Each takes one per-frame hook, in a different way; Idle takes none.
class TicksPrivately : public LifecycleExecutor {
    // Private on purpose: an override must be recognised even where outside code could not name
    // the member.
    void MB_Tick() override { Note("private MB_Tick"); }
};
class LateTicksByStage : public LifecycleExecutor {
protected:
    void LateTick_() override { Note("LateTick_"); }
};
class FixedTicks : public LifecycleExecutor {
public:
    void MB_FixedTick() override { Note("public MB_FixedTick"); }
};
class Idle : public LifecycleExecutor {
protected:
    void MB_Begin() override { Note("idle MB_Begin"); }
};
class PlainTicker : public host::Component {
    void OnTick() override { Note("plain OnTick"); }
};

TEST(FrameHooks, AClassUsesTheHooksItOverridesHoweverItDeclaresThem) {
    struct Case {
        const host::ComponentType& type;
        uint8_t hooks;
    };
    // Overriding either the stage or the user hook is enough to set the bit. Begin is not a
    // per-frame hook, so Idle has none, and TakesOverBegin keeps the full set inherited from
    // Recorder. PlainTicker shows that the same holds for a component derived straight from the
    // host class.
    const Case cases[] = {
        {host::ComponentTypeOf<Recorder>(), host::kAllFrameHooks},
        {host::ComponentTypeOf<TakesOverBegin>(), host::kAllFrameHooks},
        {host::ComponentTypeOf<TicksPrivately>(), host::kTickHook},
        {host::ComponentTypeOf<LateTicksByStage>(), host::kLateTickHook},
        {host::ComponentTypeOf<FixedTicks>(), host::kFixedTickHook},
        {host::ComponentTypeOf<Idle>(), 0},
        {host::ComponentTypeOf<PlainTicker>(), host::kTickHook},
        {host::ComponentTypeOf<host::Component>(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.type.frameHooks, c.hooks) << c.type.name;
}

TEST_F(Calls, TheFrameReachesEveryHookInUseInCreationOrder) {
    host::World world;
    host::GameObject& object = world.CreateObject("R");
    object.AddComponent<TicksPrivately>();
    object.AddComponent<Idle>();
    object.AddComponent<PlainTicker>();
    // This first frame uses up Idle's begin call and puts the later components into a world that
    // is already running, so they must join its frame calls afterwards.
    world.Frame(0.02f);
    object.AddComponent<LateTicksByStage>();
    object.AddComponent<FixedTicks>();
    object.AddComponent<TicksPrivately>();
    calls.clear();
    world.Frame(0.02f);
    // The phase decides first, creation order second. FixedTicks was added after LateTicksByStage
    // yet runs first, while the three tick components keep the order in which they were added.
    EXPECT_EQ(calls, (Steps{"public MB_FixedTick", "private MB_Tick", "plain OnTick", "private MB_Tick",
                            "LateTick_"}));
}

TEST_F(Calls, FalseInitSkipsUserInit) {
    host::World world;
    // The result has to be changed before activation, because Init_ runs as soon as the object
    // becomes active.
    fwtest::MakeInactive<Recorder>(world, "R", [](Recorder& r) { r.initResult = false; })
        .gameObject()
        .SetActive(true);
    // A false result suppresses MB_Init alone; the component is still enabled and gets both enable
    // calls.
    EXPECT_EQ(calls, (Steps{"Init_", "OnEnabled_", "MB_OnEnabled"}));
}

TEST_F(Calls, QuitStopsListeningChangesFromItsOwnHooksOn) {
    host::World world;
    Recorder& r = fwtest::MakeInactive<Recorder>(world, "R", [](Recorder& rec) { rec.listenInQuit = true; });
    r.gameObject().SetActive(true);
    EXPECT_FALSE(r.shuttingDown());
    calls.clear();
    // Listen is attempted from both quit hooks, once with true and once with false. Neither may
    // leave an entry, so the shutdown flag has to be set before the first hook.
    r.OnQuit();
    EXPECT_TRUE(r.shuttingDown());
    EXPECT_EQ(calls, (Steps{"OnQuit_ quitting", "MB_OnQuit"}))
        << "no Listen_ or MB_Listen inside the quit hooks";
    calls.clear();
    // The block lasts beyond the quit hooks: later requests are ignored in both directions.
    r.Listen(true);
    r.Listen(false);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Calls, WorldQuitSendsTheQuitNotice) {
    host::World world;
    world.CreateObject("R").AddComponent<Recorder>();
    world.Frame(1 / 60.f);
    calls.clear();
    world.Quit();
    // Fatal on failure, because front() on an empty vector is undefined.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "OnQuit_ quitting");
}

TEST_F(Calls, TakingOverAHookSkipsItsInternalStage) {
    host::World world;
    world.CreateObject("T").AddComponent<TakesOverBegin>();
    // Drops the initialization and enable entries, so the front of the list is the first call of
    // the frame.
    calls.clear();
    world.Frame(1 / 60.f);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "own OnBegin");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Begin_"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "MB_Begin"), 0);
}

// Execution order: core, managers, then the rest, whatever the creation order.
class OrderManager : public Manager<OrderManager> {
protected:
    void MB_Begin() override { Note("manager"); }
};
class LaterManager : public Manager<LaterManager> {
public:
    // Gives this manager its own place in the order; the comparisons below expect it after
    // OrderManager and before components with order 0.
    static constexpr int kExecutionOrder = ExecutionOrder::kGameManager;

protected:
    void MB_Begin() override { Note("game manager"); }
};
class PlainBegin : public LifecycleExecutor {
protected:
    void MB_Begin() override { Note("plain"); }
};

TEST_F(Calls, ManagersBeginBeforePlainComponents) {
    // Smaller numbers run earlier. The chain of comparisons fixes the order core, ordinary
    // manager, game manager, plain component.
    EXPECT_LT(host::ComponentTypeOf<CoreManager>().executionOrder,
              host::ComponentTypeOf<OrderManager>().executionOrder);
    EXPECT_LT(host::ComponentTypeOf<OrderManager>().executionOrder,
              host::ComponentTypeOf<LaterManager>().executionOrder);
    EXPECT_LT(host::ComponentTypeOf<LaterManager>().executionOrder,
              host::ComponentTypeOf<PlainBegin>().executionOrder);
    EXPECT_EQ(host::ComponentTypeOf<PlainBegin>().executionOrder, 0);

    host::World world;
    {
        // The three are created in the reverse of the expected order within one batch. If creation
        // order decided, the result would be plain, game manager, manager.
        host::World::InitBatch batch(world);  // like a scene load
        world.CreateObject("P").AddComponent<PlainBegin>();
        world.CreateObject("G").AddComponent<LaterManager>();
        world.CreateObject("M").AddComponent<OrderManager>();
    }
    world.Frame(1 / 60.f);
    // No clearing is needed, since these classes note nothing except their begin hook.
    EXPECT_EQ(calls, (Steps{"manager", "game manager", "plain"}));
}

}  // namespace
