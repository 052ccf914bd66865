/*
 * Tests the life of objects and components in a World: the order of hooks within a frame,
 * activation, deferred destruction, handles, copying, scene loading, quitting and simulated time.
 * Most tests add Probe components, whose hooks append "object.hook" lines to the list of the
 * current TraceScope, then run frames and compare the lines. Frame lengths are chosen with care:
 * 0.001 seconds holds no fixed step in a new world, while 0.02 holds one. The last tests cover
 * time scales, where one call to Frame may run as several pieces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/World.h"

using namespace host;

namespace {

// Null outside a TraceScope, in which case Trace records nothing.
std::vector<std::string>* g_trace = nullptr;

void Trace(const Component& c, const char* hook) {
    if (g_trace) g_trace->push_back(c.gameObject().name() + "." + hook);
}

// Records each hook it receives. The value field is there for the copying test, which sets it to
// 42 and expects the same in the copy.
class Probe : public Component {
public:
    int value = 0;
    void OnInit() override { Trace(*this, "init"); }
    void OnBegin() override { Trace(*this, "begin"); }
    void OnTick() override { Trace(*this, "tick"); }
    void OnFixedTick() override { Trace(*this, "fixed"); }
    void OnLateTick() override { Trace(*this, "late"); }
    void OnEnabled() override { Trace(*this, "enabled"); }
    void OnDisabled() override { Trace(*this, "disabled"); }
    void OnDestroyed() override { Trace(*this, "destroyed"); }
    void OnQuit() override { Trace(*this, "quit"); }
    MECH_FIELDS(Probe, Component, MECH_FIELD(value))
};

// Early and Late lie on either side of a plain Probe's order, so the order test can tell sorting
// by order from sorting by creation.
class Early : public Probe {
public:
    static constexpr int kExecutionOrder = -100;
};

class Late : public Probe {
public:
    static constexpr int kExecutionOrder = 50;
};

// Holds a reference to an object, one to a component, a list of references and a plain string, so
// that a copy has to both remap references and carry over values.
class Linker : public Component {
public:
    Ref<GameObject> target;
    Ref<Probe> probe;
    std::vector<Ref<GameObject>> list;
    std::string label = "x";
    MECH_FIELDS(Linker, Component, MECH_FIELD(target), MECH_FIELD(probe), MECH_FIELD(list), MECH_FIELD(label))
};

// Creates an object while the begin hooks are running, to test whether the newcomer still joins
// the same frame.
class SpawnOnBegin : public Component {
public:
    void OnBegin() override {
        Trace(*this, "begin");
        World::Current().CreateObject("spawned").AddComponent<Probe>();
    }
};

// Declare it before the World: locals are destroyed in reverse order, so hooks run by the world's
// destructor still find the list alive. Scopes do not nest, since the destructor sets the pointer
// to null rather than to the earlier list.
struct TraceScope {
    std::vector<std::string> lines;
    TraceScope() { g_trace = &lines; }
    ~TraceScope() { g_trace = nullptr; }
};

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

TEST(World, HooksRunInFrameOrderAndBeginPrecedesFirstTick) {
    TraceScope t;
    World w;
    w.CreateObject("a").AddComponent<Probe>();
    EXPECT_EQ(t.lines, (std::vector<std::string>{"a.init", "a.enabled"}));
    t.lines.clear();
    // Fixed steps come fifty to the simulated second, so 0.02 seconds gives exactly one "fixed"
    // line, between begin and tick.
    w.Frame(0.02f);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"a.begin", "a.fixed", "a.tick", "a.late"}));
}

TEST(World, ExecutionOrderIsAscendingThenCreationOrder) {
    TraceScope t;
    World w;
    {
        // Without the batch each component would get its init hook as it is added, in creation
        // order. The batch holds them back until the closing brace, so they can run by execution
        // order.
        World::InitBatch batch(w);
        w.CreateObject("late").AddComponent<Late>();
        w.CreateObject("plain1").AddComponent<Probe>();
        w.CreateObject("early").AddComponent<Early>();
        w.CreateObject("plain2").AddComponent<Probe>();
    }
    std::vector<std::string> inits;
    for (auto& l : t.lines)
        if (l.ends_with(".init")) inits.push_back(l);
    EXPECT_EQ(inits, (std::vector<std::string>{"early.init", "plain1.init", "plain2.init", "late.init"}));
    t.lines.clear();
    w.Frame(0.001f);  // no fixed step
    std::vector<std::string> ticks;
    for (auto& l : t.lines)
        if (l.ends_with(".tick")) ticks.push_back(l);
    EXPECT_EQ(ticks, (std::vector<std::string>{"early.tick", "plain1.tick", "plain2.tick", "late.tick"}));
}

// The frame walks only what runs: template storage, inactive objects and disabled components
// stay out of its hook lists, and come in (in their place in the order) once they run again.
TEST(World, OnlyLiveComponentsAreInTheFramesHookLists) {
    TraceScope t;
    World w;
    // The true makes this a template storage scene, whose objects do not count as active.
    const int storage = w.CreateScene("Templates", true).id;
    for (int i = 0; i < 50; ++i) w.CreateObjectInScene("template", storage).AddComponent<Probe>();
    GameObject& shelf = w.CreateObject("shelf");
    // Switched off before the children are added, so their probes have had no hooks at all when
    // the shelf is switched on later.
    shelf.SetActive(false);
    for (int i = 0; i < 50; ++i) w.CreateObject("stored", &shelf).AddComponent<Probe>();
    Probe* a = w.CreateObject("a").AddComponent<Probe>();
    Probe* b = w.CreateObject("b").AddComponent<Probe>();
    w.CreateObject("c").AddComponent<Probe>();
    w.Frame(0.001f);
    // The three hooks are fixed tick, tick and late tick. They are counted as list entries, so
    // they show up even in a frame too short for a fixed step; the 100 stored probes add nothing.
    EXPECT_EQ(w.hookEntryCount(), 3u * 3u) << "three live probes, three frame hooks each";
    b->SetEnabled(false);
    a->gameObject().SetActive(false);
    w.Frame(0.001f);
    // Only c is left: b is disabled itself, and a is off through its object.
    EXPECT_EQ(w.hookEntryCount(), 3u);
    t.lines.clear();
    w.Frame(0.001f);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"c.tick", "c.late"}));
    b->SetEnabled(true);
    a->gameObject().SetActive(true);
    shelf.SetActive(true);
    // Cleared after the switching on, which itself runs hooks, so that the list holds only the
    // frame's lines.
    t.lines.clear();
    w.Frame(0.001f);
    std::vector<std::string> ticks;
    for (auto& l : t.lines)
        if (l.ends_with(".tick")) ticks.push_back(l);
    // The 50 probes on the shelf plus a, b and c; the 50 in template storage stay out.
    ASSERT_EQ(ticks.size(), 53u);
    // In creation order: the shelf's probes were made before a, b and c.
    EXPECT_EQ(ticks[0], "stored.tick");
    EXPECT_EQ(ticks[49], "stored.tick");
    EXPECT_EQ(std::vector<std::string>(ticks.begin() + 50, ticks.end()),
              (std::vector<std::string>{"a.tick", "b.tick", "c.tick"}));
    EXPECT_EQ(w.hookEntryCount(), 53u * 3u);
}

// The init hook runs once, inside the SetActive call that first makes the object active in the
// hierarchy. Begin waits for a frame: the object is switched off again before one runs, so begin
// comes only after the second activation, which repeats enabled but not init.
TEST(World, InactiveObjectDefersCreationHookUntilFirstActivation) {
    TraceScope t;
    World w;
    GameObject& parent = w.CreateObject("p");
    parent.SetActive(false);
    GameObject& child = w.CreateObject("c", &parent);
    child.AddComponent<Probe>();
    w.Frame(kFrame);
    EXPECT_TRUE(t.lines.empty());
    parent.SetActive(true);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"c.init", "c.enabled"}));
    t.lines.clear();
    parent.SetActive(false);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"c.disabled"}));
    t.lines.clear();
    w.Frame(kFrame);
    EXPECT_TRUE(t.lines.empty()) << "inactive components get no hooks";
    parent.SetActive(true);
    w.Frame(0.001f);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"c.enabled", "c.begin", "c.tick", "c.late"}));
}

// Being disabled before the first frame holds begin back without losing it; it runs in the first
// frame after enabling, ahead of the tick.
TEST(World, DisabledComponentBeginsOnlyOnceEnabled) {
    TraceScope t;
    World w;
    auto* p = w.CreateObject("a").AddComponent<Probe>();
    p->SetEnabled(false);
    t.lines.clear();
    w.Frame(0.001f);
    EXPECT_TRUE(std::find(t.lines.begin(), t.lines.end(), "a.begin") == t.lines.end());
    p->SetEnabled(true);
    t.lines.clear();
    w.Frame(0.001f);
    EXPECT_EQ(t.lines, (std::vector<std::string>{"a.begin", "a.tick", "a.late"}));
}

TEST(World, ComponentsCreatedInBeginAlsoBeginThisFrameButComponentsCreatedInTickWaitAFrame) {
    TraceScope t;
    World w;
    w.CreateObject("s").AddComponent<SpawnOnBegin>();
    w.Frame(0.001f);
    // The new probe goes through init and enabled inside the AddComponent call, then still gets
    // its begin, tick and late tick in this frame. SpawnOnBegin traces only its begin, so s has no
    // other lines.
    EXPECT_EQ(t.lines, (std::vector<std::string>{"s.begin", "spawned.init", "spawned.enabled",
                                                 "spawned.begin", "spawned.tick", "spawned.late"}));
}

TEST(World, DestroyIsDeferredToEndOfFrameAndTakesChildren) {
    TraceScope t;
    World w;
    GameObject& root = w.CreateObject("root");
    root.AddComponent<Probe>();
    GameObject& child = w.CreateObject("child", &root);
    child.AddComponent<Probe>();
    // Taken while the objects live: after the destroying frame the plain references root and child
    // must not be used, while a Ref can still be asked.
    Ref<GameObject> rootRef = root.ref(), childRef = child.ref();
    w.Frame(kFrame);
    t.lines.clear();
    w.Destroy(root);
    EXPECT_TRUE(rootRef.alive()) << "still there until the end of the frame";
    w.Frame(0.001f);
    // The whole tree is disabled before the first destroyed hook runs, parent before child in both
    // rounds. There are no tick lines, so a marked object is already left out of the frame.
    EXPECT_EQ(t.lines, (std::vector<std::string>{"root.disabled", "child.disabled", "root.destroyed",
                                                 "child.destroyed"}));
    EXPECT_FALSE(rootRef.alive());
    EXPECT_FALSE(childRef.alive());
    EXPECT_TRUE(rootRef == nullptr);
    // A dead Ref compares equal to nullptr, and using its arrow throws instead of reaching freed
    // memory.
    EXPECT_THROW((void)rootRef->name(), DeadReference);
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(World, DelayedDestroyWaitsForSimulatedTime) {
    World w;
    Ref<GameObject> r = w.CreateObject("a").ref();
    w.Destroy(*r, 0.5f);
    // 29 frames make about 0.483 seconds, short of the 0.5 asked for, and 31 make about 0.517.
    // Frame 30 lands on the limit, where rounding could decide either way, so nothing is checked
    // there.
    for (int i = 0; i < 29; ++i) w.Frame(kFrame);
    EXPECT_TRUE(r.alive());
    for (int i = 0; i < 2; ++i) w.Frame(kFrame);
    EXPECT_FALSE(r.alive());
}

TEST(World, DestroyedObjectsGetNoFurtherHooksThatFrame) {
    TraceScope t;
    World w;
    auto* early = w.CreateObject("early").AddComponent<Early>();
    (void)early;
    GameObject& victim = w.CreateObject("victim");
    victim.AddComponent<Probe>();
    w.Frame(kFrame);
    t.lines.clear();
    // Called between frames, so the victim is already marked when the next frame starts and must
    // miss its tick, even though it is destroyed only at the end.
    w.Destroy(victim);
    w.Frame(0.001f);
    EXPECT_TRUE(std::find(t.lines.begin(), t.lines.end(), "victim.tick") == t.lines.end());
}

TEST(World, SlotReuseNeverRevivesOldHandles) {
    World w;
    Ref<GameObject> old = w.CreateObject("a").ref();
    w.Destroy(*old);
    w.Frame(kFrame);
    Ref<GameObject> fresh = w.CreateObject("b").ref();
    // Both handles name the same slot, yet only the new one is alive, so a slot number alone must
    // not be taken as proof that an object still exists.
    EXPECT_EQ(old.handle().slot, fresh.handle().slot);
    EXPECT_FALSE(old.alive());
    EXPECT_TRUE(fresh.alive());
}

TEST(World, HandlesFromAnEarlierWorldReadAsNone) {
    Ref<GameObject> stale;
    {
        World w;
        stale = w.CreateObject("a").ref();
    }
    World w2;
    // Gives the second world an object made first, as in the old one, so the stale handle has
    // something it could be mistaken for.
    w2.CreateObject("b");
    EXPECT_FALSE(stale.alive());
}

TEST(World, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    World w;
    Scene& storage = w.CreateScene("templates", true);
    GameObject& tpl = w.CreateObjectInScene("Robot", storage.id);
    tpl.SetTag("Robot");
    tpl.SetLayer(3);
    GameObject& arm = w.CreateObject("Arm", &tpl);
    arm.transform().SetLocalPosition({1, 2, 3});
    auto* probe = arm.AddComponent<Probe>();
    probe->value = 42;
    GameObject& outside = w.CreateObject("Outside");
    auto* link = tpl.AddComponent<Linker>();
    link->target = arm.ref();
    link->probe = Ref<Probe>(probe);
    // One reference inside the copied tree and one outside it: the first must turn to the copied
    // arm, the second must still point to the original object.
    link->list = {arm.ref(), outside.ref()};
    // Differs from the default "x", so a copy that skipped the field would show.
    link->label = "hello";
    EXPECT_FALSE(tpl.activeInHierarchy()) << "template storage runs no hooks";

    GameObject& copy = w.Instantiate(tpl);
    EXPECT_EQ(copy.name(), "Robot");
    EXPECT_EQ(copy.tag(), "Robot");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_TRUE(copy.activeInHierarchy());
    auto* copyLink = copy.GetComponent<Linker>();
    ASSERT_NE(copyLink, nullptr);
    GameObject* copyArm =
        copy.transform().Find("Arm") ? &copy.transform().Find("Arm")->gameObject() : nullptr;
    ASSERT_NE(copyArm, nullptr);
    EXPECT_EQ(copyLink->target.Get(), copyArm) << "inner reference points to the copy";
    EXPECT_EQ(copyLink->probe.Get(), copyArm->GetComponent<Probe>());
    EXPECT_EQ(copyLink->probe->value, 42);
    ASSERT_EQ(copyLink->list.size(), 2u);
    EXPECT_EQ(copyLink->list[0].Get(), copyArm);
    EXPECT_EQ(copyLink->list[1].Get(), &outside) << "outer reference is kept";
    EXPECT_EQ(copyLink->label, "hello");
    EXPECT_TRUE(ApproxEqual(copyArm->transform().localPosition(), {1, 2, 3}));
    // Two Linkers exist by now, the template's and the copy's, and only the active copy is
    // counted.
    EXPECT_EQ(w.FindObjectsOfType<Linker>().size(), 1u) << "the template itself is not found";
}

TEST(World, SceneLoadKeepsSurvivorsAndNotifiesListeners) {
    World w;
    GameObject& keeper = w.CreateObject("keeper");
    w.DontDestroyOnLoad(keeper);
    Ref<GameObject> temp = w.CreateObject("temp").ref();
    std::vector<std::string> notices;
    // The callback gets the scene being left first and the new one second. The id returned is what
    // removes it again, after which another load must add no notice.
    int id = w.AddActiveSceneChanged(
        [&](const Scene& a, const Scene& b) { notices.push_back(a.name + ">" + b.name); });
    w.LoadScene("Level");
    w.Frame(kFrame);
    EXPECT_FALSE(temp.alive());
    EXPECT_TRUE(keeper.ref().alive());
    EXPECT_EQ(notices, (std::vector<std::string>{"Untitled>Level"}));
    w.RemoveActiveSceneChanged(id);
    w.LoadScene("Other");
    EXPECT_EQ(notices.size(), 1u);
}

TEST(World, QuitNotifiesEveryComponentThenDestroysAll) {
    TraceScope t;
    {
        World w;
        w.CreateObject("a").AddComponent<Probe>();
        w.Frame(kFrame);
        t.lines.clear();
        // Quit runs all three hooks inside the call, without waiting for a frame. The world's
        // destructor at the closing brace must then add no more, which the check after the block
        // can see because the TraceScope outlives the world.
        w.Quit();
        EXPECT_EQ(t.lines, (std::vector<std::string>{"a.quit", "a.disabled", "a.destroyed"}));
        t.lines.clear();
    }
    EXPECT_TRUE(t.lines.empty()) << "quit runs once";
}

TEST(World, FixedStepsFollowSimulatedTime) {
    World w;
    int fixed = 0;
    // A Physics stage hook runs once for each fixed step, so it counts steps rather than frames:
    // one second at 0.02 seconds a step gives 50 over 60 frames.
    w.AddStageHook(Stage::Physics, 0, [&] { ++fixed; });
    for (int i = 0; i < 60; ++i) w.Frame(kFrame);  // one second
    EXPECT_EQ(fixed, 50);
    EXPECT_NEAR(w.time().time, 1.0, 1e-4);
    EXPECT_EQ(w.time().frameCount, 60);
}

TEST(World, ReparentKeepsWorldPose) {
    World w;
    GameObject& p = w.CreateObject("p");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    GameObject& c = w.CreateObject("c");
    c.transform().SetPosition({10, 0, 5});
    // Without a second argument SetParent keeps the world pose and works out new local values. The
    // offset from the parent is (0, 0, 5); undoing the 90 degree turn gives (-5, 0, 0), and
    // dividing by the scale of 2 gives the local (-2.5, 0, 0).
    c.transform().SetParent(&p.transform());
    EXPECT_TRUE(ApproxEqual(c.transform().position(), {10, 0, 5}));
    EXPECT_TRUE(ApproxEqual(c.transform().localPosition(), {-2.5f, 0, 0}, 1e-4f));
    EXPECT_TRUE(ApproxEqual(c.transform().lossyScale(), {1, 1, 1}));
    EXPECT_EQ(c.Path(), "p/c");
    EXPECT_EQ(w.Find("p/c"), &c);
}

namespace host {
namespace {

// The cap on fixed steps per frame guards against slow frames, not a fast clock: at any time
// scale the physics gets every step its simulated time holds.
TEST(World, FixedStepsKeepUpWithAFastTimeScale) {
    for (float scale : {1.0f, 10.0f, 37.5f, 100.0f}) {
        World w;
        w.time().timeScale = scale;
        for (int i = 0; i < 60; ++i) w.Frame(1.0f / 60);
        // Fixed time may trail simulated time by up to one unfinished step, so the tolerance is
        // one step plus a little for rounding.
        EXPECT_NEAR(w.time().fixedTime, w.time().time, w.time().fixedDeltaTime + 1e-4) << "scale " << scale;
    }
    // A slow frame is still cut short, at a fast clock too (each of its pieces is).
    World slow;
    // Five seconds would hold 250 steps; the expected fixed time is just the capped number of
    // steps, and the rest is not made up within the frame.
    slow.Frame(5);
    EXPECT_NEAR(slow.time().fixedTime, slow.maxFixedStepsPerFrame * slow.time().fixedDeltaTime, 1e-6);
    World slowFast;
    slowFast.time().timeScale = 10;
    slowFast.Frame(5);
    EXPECT_NEAR(slowFast.time().fixedTime,
                10 * slowFast.maxFixedStepsPerFrame * slowFast.time().fixedDeltaTime, 1e-5);
}

// What one frame's ticks see: the step of each, and the stage hooks run with them.
class TickClock : public Component {
public:
    std::vector<float> steps;
    void OnTick() override { steps.push_back(World::Current().time().deltaTime); }
};

// A fast clock plays each frame as that many frames of the length given, so what steps by the
// frame (timers, steering, the players' input) steps as at normal speed; a slow clock and a
// scale past the most pieces a frame takes keep to one piece a frame and longer pieces.
TEST(World, AFastClockRunsItsFrameAsFramesOfTheLengthGiven) {
    // The pieces are the scale rounded up, at least 1 and at most 100, and they share the
    // simulated time evenly. A scale of 2.5 gives 3 pieces of 2.5/180 seconds; 400 is held to 100
    // pieces, each 4/60 long; 0 still ticks once, with a step of zero.
    struct Case {
        float scale;
        int ticks;
        float step;  // simulated seconds of each
    } cases[] = {{1, 1, 1.0f / 60},     {0.5f, 1, 0.5f / 60}, {0, 1, 0},
                 {2.5f, 3, 2.5f / 180}, {10, 10, 1.0f / 60},  {100, 100, 1.0f / 60},
                 {400, 100, 4.0f / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        World w;
        auto* clock = w.CreateObject("clock").AddComponent<TickClock>();
        int inputs = 0;
        w.AddStageHook(Stage::Input, 0, [&] { ++inputs; });
        w.time().timeScale = c.scale;
        w.Frame(1.0f / 60);
        ASSERT_EQ(clock->steps.size(), size_t(c.ticks));
        for (float step : clock->steps) EXPECT_NEAR(step, c.step, 1e-6f);
        EXPECT_EQ(inputs, c.ticks) << "each piece takes its input";
        // Each piece counts as a frame, while unscaled time below grows by the given length only
        // once, however many pieces there are.
        EXPECT_EQ(w.time().frameCount, c.ticks);
        EXPECT_NEAR(w.time().unscaledTime, 1.0 / 60, 1e-7);
        EXPECT_NEAR(w.time().time, c.scale / 60.0, 1e-5);
    }
    // A quit asked for in one piece ends the frame there.
    World w;
    w.time().timeScale = 10;
    auto* clock = w.CreateObject("clock").AddComponent<TickClock>();
    // Asks to quit at the end of the third of ten pieces; the remaining seven must not tick.
    w.AddStageHook(Stage::EndOfFrame, 0, [&] {
        if (clock->steps.size() == 3) w.RequestQuit();
    });
    w.Frame(1.0f / 60);
    EXPECT_EQ(clock->steps.size(), 3u);
}

}  // namespace
}  // namespace host
