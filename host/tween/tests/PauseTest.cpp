// A paused world holds everything that runs on simulated time -- fixed steps, ticks, routines,
// tweens, delayed destruction, begin hooks -- while its input stage and unscaled clock go on,
// and on resume each goes on from where it stood.
#include <gtest/gtest.h>

#include <string>

#include "TweenFixture.h"
#include "host/core/Routine.h"

namespace {

using namespace tweentest;

class Counter : public host::Component {
public:
    int ticks = 0, fixedTicks = 0, begins = 0;
    std::string log;
    void OnBegin() override { ++begins; }
    void OnTick() override { ++ticks; }
    void OnFixedTick() override { ++fixedTicks; }
    host::Routine WaitOneSecond() {
        co_await host::Seconds(1);
        log += "w";
    }
};

class PausedWorld : public TweenFixture {
protected:
    PausedWorld() {
        mover = &Make("mover");
        counter = world.CreateObject("counter").AddComponent<Counter>();
        doomed = world.CreateObject("doomed").ref();
        host::Tween::Move(*mover, {8, 0, 0}, 1).SetEase(host::Ease::Linear);
        host::StartRoutine(*counter, counter->WaitOneSecond());
        world.Destroy(*doomed, 1);
    }
    host::GameObject* mover = nullptr;
    Counter* counter = nullptr;
    host::Ref<host::GameObject> doomed;
};

TEST_F(PausedWorld, NothingOnSimulatedTimeMovesWhilePausedAndAllGoesOnAfter) {
    Seconds(0.5f);  // halfway: the tween at x 4, the routine and the destruction still waiting
    const int ticks = counter->ticks, fixed = counter->fixedTicks;
    const double time = world.time().time, unscaled = world.time().unscaledTime;
    ExpectNear(mover->transform().position(), {4, 0, 0});

    world.SetPaused(true);
    Seconds(3);
    ExpectNear(mover->transform().position(), {4, 0, 0});
    EXPECT_EQ(counter->ticks, ticks);
    EXPECT_EQ(counter->fixedTicks, fixed);
    EXPECT_EQ(counter->log, "");
    EXPECT_TRUE(doomed.alive());
    EXPECT_EQ(world.time().time, time);
    EXPECT_EQ(world.time().deltaTime, 0.0f);
    EXPECT_DOUBLE_EQ(world.time().unscaledTime, unscaled + 3);

    world.SetPaused(false);
    Seconds(0.25f);
    ExpectNear(mover->transform().position(), {6, 0, 0});
    EXPECT_EQ(counter->log, "");
    EXPECT_TRUE(doomed.alive());
    Seconds(0.375f);  // a second of simulated time and a frame have passed
    ExpectNear(mover->transform().position(), {8, 0, 0});
    EXPECT_EQ(counter->log, "w");
    EXPECT_FALSE(doomed.alive());
    EXPECT_DOUBLE_EQ(world.time().time, time + 0.625);
    EXPECT_EQ(counter->ticks, ticks + 5);
}

TEST_F(PausedWorld, ComponentsMadeDuringThePauseBeginOnlyAfterIt) {
    world.SetPaused(true);
    Counter* late = world.CreateObject("late").AddComponent<Counter>();
    Frames(4);
    EXPECT_EQ(late->begins, 0);
    world.SetPaused(false);
    Frames(1);
    EXPECT_EQ(late->begins, 1);
    EXPECT_EQ(late->ticks, 1);
}

TEST_F(PausedWorld, InputStageRunsWhilePausedAndAPauseThereHoldsTheRestOfThatFrame) {
    int inputFrames = 0;
    bool pauseNow = false, resumeNow = false;
    world.AddStageHook(host::Stage::Input, 0, [&] {
        ++inputFrames;
        if (pauseNow) world.SetPaused(true);
        if (resumeNow) world.SetPaused(false);
        pauseNow = resumeNow = false;
    });
    Frames(2);
    const int ticks = counter->ticks;
    const double time = world.time().time;
    pauseNow = true;
    Frames(1);  // paused by its own input: this frame already holds
    EXPECT_EQ(counter->ticks, ticks);
    EXPECT_EQ(world.time().time, time);
    Frames(3);
    EXPECT_EQ(inputFrames, 6);
    resumeNow = true;
    Frames(1);  // resumed by its input, the frame that began paused stays empty
    EXPECT_EQ(counter->ticks, ticks);
    Frames(1);
    EXPECT_EQ(counter->ticks, ticks + 1);
    EXPECT_DOUBLE_EQ(world.time().time, time + kStep);
}

}  // namespace
