/*
 * Makes components fail in a chosen hook, in a routine or during destruction, and checks that the
 * world logs the fault, stops that component alone and keeps running frames for the rest. Thrower
 * counts each hook before it may call Fail, so the counts show which hooks ran up to the fault and
 * that none followed. Counter is the healthy neighbour whose ticks must go on, and BadExit fails
 * at the very end of its life. Each test creates its LogCapture before the fault happens, because
 * the log lines are read from it afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "host/core/Log.h"
#include "host/core/Routine.h"
#include "host/core/Value.h"
#include "host/core/World.h"

using namespace host;

namespace {

enum class Error { DeadReference, BadCast, Runtime };

// The three errors take different routes: following an empty Ref, reading a text Value as an int,
// and throwing a plain standard exception. Each leaves its own message, which the cases below look
// for in the log line.
void Fail(Error error) {
    switch (error) {
        case Error::DeadReference:
            (void)Ref<GameObject>()->name();
            break;
        case Error::BadCast:
            (void)Value(std::string("text")).AsInt();
            break;
        case Error::Runtime:
            throw std::runtime_error("out of parts");
    }
}

// Fails in the hook named by failIn, once it is reached; counts every hook it gets.
class Thrower : public Component {
public:
    std::string failIn;
    Error error = Error::Runtime;
    // Read with operator[], so a hook that never ran counts as 0 instead of being an error.
    std::map<std::string, int> hooks;

    void OnInit() override { Hook("init"); }
    void OnEnabled() override { Hook("enabled"); }
    void OnBegin() override { Hook("begin"); }
    void OnFixedTick() override { Hook("fixed"); }
    void OnTick() override { Hook("tick"); }
    void OnLateTick() override { Hook("late"); }
    void OnDisabled() override { Hook("disabled"); }
    // Bypasses Hook, so this component cannot fail here whatever failIn says; BadExit covers that
    // case.
    void OnDestroyed() override { ++hooks["destroyed"]; }
    void OnQuit() override { Hook("quit"); }

    // The wait comes first so that the failure happens when a frame resumes the routine, not
    // inside StartRoutine. Hook counts the resumption, then Fail throws whether or not failIn is
    // set.
    Routine FailLater() {
        co_await NextFrame();
        Hook("routine");
        Fail(error);
    }

private:
    void Hook(const std::string& name) {
        // Counted before failing, so the call that fails is included: a hook that throws on its
        // first run reads 1.
        ++hooks[name];
        if (name == failIn) Fail(error);
    }
};

class Counter : public Component {
public:
    int ticks = 0;
    void OnTick() override { ++ticks; }
};

class BadExit : public Component {
public:
    void OnDestroyed() override { throw std::runtime_error("bad exit"); }
};

struct Case {
    const char* hook;
    Error error;
    const char* message;  // what the log line ends with
    int ticks;            // tick hooks it got before it failed
};

class HookFaults : public ::testing::TestWithParam<Case> {};

TEST_P(HookFaults, StopOnlyTheFailingComponentAndTheFrameGoesOn) {
    const Case c = GetParam();
    World world;
    LogCapture console;
    GameObject& root = world.CreateObject("Factory");
    GameObject& zone = world.CreateObject("Zone", &root);
    // The zone sleeps while the thrower is added, which holds back init and enabled. Otherwise
    // both would run inside AddComponent, before failIn and error are set.
    zone.SetActive(false);
    Thrower& thrower = *zone.AddComponent<Thrower>();
    thrower.failIn = c.hook;
    thrower.error = c.error;
    // One counter exists before the zone wakes and the other is made after it, so a fault raised
    // during activation must harm neither an existing component nor a later one.
    Counter& before = *world.CreateObject("Before").AddComponent<Counter>();
    zone.SetActive(true);
    Counter& after = *world.CreateObject("After").AddComponent<Counter>();
    // A frame of 0.02 s is long enough for a fixed step, which the "fixed" case needs.
    for (int i = 0; i < 3; ++i) world.Frame(0.02f);

    EXPECT_TRUE(thrower.faulted());
    EXPECT_FALSE(thrower.enabled());
    EXPECT_EQ(thrower.hooks[c.hook], 1) << "no hook runs again after the fault";
    EXPECT_EQ(thrower.hooks["tick"], c.ticks);
    EXPECT_EQ(before.ticks, 3);
    EXPECT_EQ(after.ticks, 3);
    // Must stop the test on failure, because the first line is read right after it.
    ASSERT_EQ(console.Count(LogType::Error), 1u);
    const std::string& line = console.lines()[0].text;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix:
    // path, class name, then the reason.
    EXPECT_EQ(line.rfind("Factory/Zone (Thrower) stopped: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.message), std::string::npos) << line;

    // Enabling it again changes nothing; destroying it still lets it go.
    thrower.SetEnabled(true);
    world.Frame(0.02f);
    EXPECT_EQ(thrower.hooks["tick"], c.ticks);
    Ref<Thrower> ref = &thrower;
    world.Destroy(zone);
    // Destruction waits for the end of a frame, so the reference dies only after this one. It is
    // also the fifth frame in all, hence five ticks below.
    world.Frame(0.02f);
    EXPECT_FALSE(ref.alive());
    EXPECT_EQ(before.ticks, 5);
}

// Faults from init to fixed come before the first tick, so those cases expect 0 ticks. A fault in
// tick counts its own call, and one in late follows a complete tick, so both expect 1.
INSTANTIATE_TEST_SUITE_P(World, HookFaults,
                         ::testing::Values(Case{"init", Error::Runtime, "out of parts", 0},
                                           Case{"enabled", Error::BadCast, "event argument is", 0},
                                           Case{"begin", Error::DeadReference, "empty reference", 0},
                                           Case{"fixed", Error::Runtime, "out of parts", 0},
                                           Case{"tick", Error::DeadReference, "empty reference", 1},
                                           Case{"late", Error::BadCast, "event argument is", 1}),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             // The hook name becomes the end of the test's name, so each case
                             // needs a different one made of letters and digits.
                             return std::string(param.param.hook);
                         });

TEST(Faults, AFailingRoutineStopsItsComponent) {
    World world;
    LogCapture console;
    Thrower& thrower = *world.CreateObject("Spawner").AddComponent<Thrower>();
    Counter& other = *world.CreateObject("Other").AddComponent<Counter>();
    // Runs the routine only up to its first wait. The first frame ticks the component and then
    // resumes the routine, which is why exactly one tick is counted.
    StartRoutine(thrower, thrower.FailLater());
    world.Frame(0.02f);
    world.Frame(0.02f);
    world.Frame(0.02f);
    EXPECT_EQ(thrower.hooks["routine"], 1);
    EXPECT_TRUE(thrower.faulted());
    EXPECT_EQ(thrower.hooks["tick"], 1) << "the frame of the fault, and none after";
    EXPECT_EQ(other.ticks, 3);
    EXPECT_TRUE(console.Contains("Spawner (Thrower) stopped: in a timed routine: out of parts"));
}

TEST(Faults, ADestructionHookThatFailsDoesNotStopTheDestruction) {
    World world;
    LogCapture console;
    GameObject& a = world.CreateObject("A");
    a.AddComponent<BadExit>();
    Ref<GameObject> ref = &a;
    Counter& other = *world.CreateObject("B").AddComponent<Counter>();
    // Only schedules the destruction; the hook throws during the next frame, and the object must
    // be gone after it all the same.
    world.Destroy(a);
    world.Frame(0.02f);
    EXPECT_FALSE(ref.alive());
    EXPECT_TRUE(console.Contains("A (BadExit) stopped: bad exit"));
    world.Frame(0.02f);
    EXPECT_EQ(other.ticks, 2);
}

}  // namespace
