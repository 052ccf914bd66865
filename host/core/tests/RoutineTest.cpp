/*
 * Runs coroutines owned by a component and checks when they resume within a frame, how waits count
 * time, and what ends them. Walker's hooks and routines append short marks to one log string, so
 * the order of the string is the order of events. The Routines fixture supplies a world with one
 * Walker and a helper that runs frames of fixed length.
 */
#include "host/core/Routine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "host/core/Log.h"
#include "host/core/World.h"

namespace {

using namespace host;

constexpr float kStep = 0.125f;  // exact in binary, so sums of frames are exact

// Sets a flag when destroyed: shows that a routine's frame (and its locals) went away.
struct Sentinel {
    // Belongs to the test and must outlive the routine's frame.
    bool* gone;
    ~Sentinel() { *gone = true; }
};

class Walker : public Component {
public:
    // Tick adds "t" and late tick adds "L"; the routines add their own marks between them.
    std::string log;
    bool startInTick = false;
    int refills = 0;

    Routine OneFrame() {
        log += "a";
        co_await NextFrame();
        log += "b";
    }
    Routine Wait(float s) {
        co_await Seconds(s);
        log += "w";
    }
    // Started during a tick, its first wait ends with that same frame; the second ends with the
    // next frame.
    Routine AtEndOfFrame() {
        co_await EndOfFrame();
        log += "eof";
        co_await EndOfFrame();
        log += "eof2";
    }
    Routine Guarded(bool* gone, bool* resumed) {
        Sentinel s{gone};
        co_await Seconds(1);
        *resumed = true;
    }
    // Never finishes by itself, so only stopping it or destroying its component ends it.
    Routine Refill() {
        for (;;) {
            co_await Seconds(5);
            ++refills;
        }
    }
    // Stops itself while it is the routine being run, so its frame cannot be dropped at that
    // point; it keeps going until it next waits.
    Routine StopsItself() {
        log += "1";
        StopRoutines(*this);
        log += "2";  // runs on to its next wait
        co_await NextFrame();
        log += "3";
    }
    // Waits first so that the exception comes out during a frame, not out of StartRoutine.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("boom");
    }

    void OnTick() override {
        log += "t";
        if (startInTick) {
            // Cleared before starting, so later ticks do not start the pair again.
            startInTick = false;
            StartRoutine(*this, OneFrame());
            StartRoutine(*this, AtEndOfFrame());
        }
    }
    void OnLateTick() override { log += "L"; }
};

class Routines : public ::testing::Test {
protected:
    World world;
    // Must be declared after world, because its initializer creates the object there.
    Walker* walker = world.CreateObject("w").AddComponent<Walker>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
};

TEST_F(Routines, NextFrameRunsAtOnceToTheWaitThenResumesAfterTheNextTicks) {
    world.Frame(kStep);
    walker->log.clear();
    RoutineId id = StartRoutine(*walker, walker->OneFrame());
    EXPECT_EQ(walker->log, "a");
    EXPECT_TRUE(IsRoutineRunning(id));
    world.Frame(kStep);
    // "a" came from StartRoutine; the frame then ticks, resumes the routine and runs the late
    // tick.
    EXPECT_EQ(walker->log, "atbL");
    EXPECT_FALSE(IsRoutineRunning(id));
}

TEST_F(Routines, StartedDuringTicksItWaitsForTheNextFrameNotThisOne) {
    world.Frame(kStep);
    walker->log.clear();
    walker->startInTick = true;
    world.Frame(kStep);
    EXPECT_EQ(walker->log, "taLeof");  // the end-of-frame wait is this frame's end
    world.Frame(kStep);
    EXPECT_EQ(walker->log, "taLeoftbLeof2");
}

TEST_F(Routines, SecondsCountScaledTimeAndNeverResumeInTheSameFrame) {
    struct Case {
        float seconds, timeScale;
        // At 0.125 s a frame, 0.5 s takes 4 frames, and 8 at half scale, where each counts 0.0625
        // s. One second at double scale takes 4, and a wait of 0 still takes one frame.
        int frames;
    } cases[] = {{0.5f, 1, 4}, {0.5f, 0.5f, 8}, {0, 1, 1}, {1.0f, 2, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + "s at scale " + std::to_string(c.timeScale));
        world.time().timeScale = c.timeScale;
        walker->log.clear();
        StartRoutine(*walker, walker->Wait(c.seconds));
        Frames(c.frames - 1);
        EXPECT_EQ(walker->log.find('w'), std::string::npos);
        Frames(1);
        // The late tick comes last, so the routine resumed before it.
        EXPECT_EQ(walker->log.back(), 'L');
        EXPECT_NE(walker->log.find('w'), std::string::npos);
    }
}

TEST_F(Routines, ALoopingRefillEveryFiveSeconds) {
    StartRoutine(*walker, walker->Refill());
    Frames(39);  // 4.875 s
    EXPECT_EQ(walker->refills, 0);
    Frames(1);
    EXPECT_EQ(walker->refills, 1);
    // 120 frames in all are 15 s, which makes three refills.
    Frames(80);
    EXPECT_EQ(walker->refills, 3);
}

TEST_F(Routines, StoppedWhenTheComponentIsDestroyed) {
    bool localsGone = false, resumed = false;
    StartRoutine(*walker, walker->Guarded(&localsGone, &resumed));
    Walker* other = world.CreateObject("o").AddComponent<Walker>();
    StartRoutine(*other, other->Refill());
    Frames(2);
    world.Destroy(*walker);
    // Destroy only schedules, so the routine and its locals last until the end of the next frame.
    EXPECT_FALSE(localsGone);
    Frames(1);
    EXPECT_TRUE(localsGone);  // dropped with its locals, never resumed
    // Far past the one second the dropped routine waited for. The other routine has now seen 43
    // frames, or 5.375 s, enough for one refill.
    Frames(40);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(other->refills, 1);  // other routines carry on
    EXPECT_EQ(world.FindExtension<RoutineRunner>()->count(), 1u);
}

TEST_F(Routines, StopRoutineStopRoutinesAndStoppingItself) {
    RoutineId a = StartRoutine(*walker, walker->Wait(0.25f));
    bool localsGone = false, resumed = false;
    RoutineId b = StartRoutine(*walker, walker->Guarded(&localsGone, &resumed));
    StopRoutine(a);
    EXPECT_FALSE(IsRoutineRunning(a));
    EXPECT_TRUE(IsRoutineRunning(b));
    StopRoutines(*walker);
    EXPECT_TRUE(localsGone);  // a stopped routine's locals are destroyed at once
    EXPECT_FALSE(IsRoutineRunning(b));
    walker->log.clear();
    RoutineId c = StartRoutine(*walker, walker->StopsItself());
    // Starting runs the body up to its first wait, so the mark after StopRoutines is already
    // there, though the id is dead.
    EXPECT_EQ(walker->log, "12");
    EXPECT_FALSE(IsRoutineRunning(c));
    // 2.5 s, longer than the waits of 0.25 s and 1 s that were stopped.
    Frames(20);
    EXPECT_EQ(walker->log.find('w'), std::string::npos);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(walker->log.find('3'), std::string::npos);
}

TEST_F(Routines, ARoutineOfADestroyingComponentDoesNotStart) {
    world.Destroy(*walker);
    walker->log.clear();
    // Calling OneFrame only makes the routine, and its body runs from StartRoutine. The empty log
    // shows that not even the part before the first wait ran.
    RoutineId id = StartRoutine(*walker, walker->OneFrame());
    EXPECT_EQ(id, RoutineId{});
    EXPECT_EQ(walker->log, "");
}

TEST_F(Routines, AnErrorInARoutineIsLoggedAndEndsIt) {
    LogCapture capture;
    RoutineId id = StartRoutine(*walker, walker->Throws());
    Frames(1);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_FALSE(IsRoutineRunning(id));
}

TEST_F(Routines, WaitUntilResumesWhenTheConditionHolds) {
    bool ready = false;
    int resumed = 0;
    // Takes pointers as parameters because a coroutine copies its parameters into its frame, while
    // captures would stay in the lambda object.
    auto routine = [](bool* flag, int* count) -> Routine {
        co_await WaitUntil([flag] { return *flag; });
        ++*count;
    };
    StartRoutine(*walker, routine(&ready, &resumed));
    Frames(3);
    EXPECT_EQ(resumed, 0);
    ready = true;
    Frames(1);
    EXPECT_EQ(resumed, 1);
}

// The runner comes into being only when a routine needs it, so plain frames must not create one.
TEST(RoutineWorld, AWorldWithoutRoutinesHasNoRunner) {
    World world;
    world.Frame(0.1f);
    EXPECT_EQ(world.FindExtension<RoutineRunner>(), nullptr);
}

}  // namespace
