// Loops, delays, ids, kill all, owners, destroyed targets and callbacks that change the tweens.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "host/tween/TweenSystem.h"

namespace {

using namespace host;
using tweentest::ExpectNear;
using tweentest::kStep;
using tweentest::Owner;

// Adds nothing to the fixture; the name only groups these tests. Each test gets a new world, and
// Seconds runs whole frames of 1/8 s, so the times used here are multiples of 0.125.
class TweenControl : public tweentest::TweenFixture {};

TEST_F(TweenControl, RestartLoopsRunFromTheStartEachTime) {
    GameObject& o = Make();
    int completed = 0;
    Tween t = Tween::MoveX(o, 8, 1.0f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    // 12 frames: one whole run and half of the second, so x is 8 * 0.5 = 4.
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 4.0f);
    EXPECT_EQ(t.CompletedLoops(), 1);
    // 2.25 s in all, a quarter into the third run: 8 * 0.25 = 2. OnComplete belongs to the whole
    // set of loops, so the two finished runs have not called it.
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 2.0f);
    EXPECT_EQ(completed, 0);
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 8.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, YoyoLoopsGoBackAndForth) {
    GameObject& o = Make();
    Tween t = Tween::MoveX(o, 8, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    // The second run goes from 8 back to 0, and a quarter into it x is 8 - 2 = 6.
    Seconds(1.25f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 6.0f);
    Seconds(0.75f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 0.0f);  // an even count of yoyo runs ends at the start
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, EndlessYoyoKeepsRunning) {
    GameObject& o = Make();
    int completed = 0;
    Tween t =
        Tween::LocalMoveY(o, 2, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++completed;
        });
    Seconds(10.125f);  // 20 runs and a quarter of the next, which goes up again
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 0.5f);
    // 10.625 s is 21 runs and a quarter of the 22nd, which goes down: 2 - 0.5 = 1.5.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, 1.5f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenControl, DelayPostponesTheStartAndTheStartValueIsReadThen) {
    GameObject& o = Make();
    int started = 0;
    Tween::MoveX(o, 10, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++started; });
    Seconds(0.25f);
    o.transform().SetPosition({6, 0, 0});  // moved by someone else during the delay
    // The delay ends exactly on the last of these frames: OnStart has run, but no time of the move
    // itself has passed, so x is still 6.
    Seconds(0.25f);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(o.transform().position().x, 6.0f);
    // Halfway from 6 to 10 is 8. A start value read when the tween was made would be 0 and give 5
    // here.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 8.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 10.0f);
    EXPECT_EQ(started, 1);
}

TEST_F(TweenControl, CallbacksRunInOrderStartUpdateComplete) {
    GameObject& o = Make();
    std::string log;
    Tween::Move(o, {1, 0, 0}, 0.25f)
        .OnStart([&] { log += "s"; })
        .OnUpdate([&] { log += "u"; })
        .OnComplete([&] { log += "c"; });
    // The tween lasts two frames: the first logs "su", the second "uc". The other two frames add
    // nothing, because a finished tween gets no more updates.
    Frames(4);
    EXPECT_EQ(log, "suuc");
}

TEST_F(TweenControl, IdsPausePlayAndKill) {
    GameObject& a = Make();
    GameObject& b = Make();
    GameObject& c = Make();
    bool killedCompleted = false;
    Tween ta = Tween::MoveX(a, 8, 1.0f).SetEase(Ease::Linear).SetId(0);
    Tween tb = Tween::MoveX(b, 8, 1.0f).SetEase(Ease::Linear).SetId("Idle");
    Tween tc = Tween::MoveX(c, 8, 1.0f).SetEase(Ease::Linear).SetId("IdleShake").OnComplete([&] {
        killedCompleted = true;
    });
    Seconds(0.25f);
    EXPECT_EQ(Tweens::Pause(0), 1);
    // String ids match as a whole: this finds the one tween named "Idle" and leaves "IdleShake"
    // running. The result is the number of tweens found, 0 for an unknown id.
    EXPECT_EQ(Tweens::Pause("Idle"), 1);
    EXPECT_EQ(Tweens::Pause("nothing"), 0);
    EXPECT_FALSE(ta.IsPlaying());
    // The paused pair stays at 8 * 0.25 = 2, while c runs on to 8 * 0.75 = 6.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(a.transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(b.transform().position().x, 2.0f);
    EXPECT_FLOAT_EQ(c.transform().position().x, 6.0f);
    EXPECT_EQ(Tweens::Kill("IdleShake"), 1);
    EXPECT_FALSE(tc.IsActive());
    EXPECT_EQ(Tweens::Play(0), 1);
    EXPECT_EQ(Tweens::Play("Idle"), 1);
    // Paused time does not count, so a goes on from 0.25 s to 0.5 s of its run and reaches 4.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(a.transform().position().x, 4.0f);
    EXPECT_EQ(Tweens::Kill(0), 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(tb.IsActive());
    // Long enough for c to have ended had it lived. A kill leaves the object where it was, at 6,
    // and does not count as completion.
    Seconds(2.0f);
    EXPECT_FALSE(killedCompleted);
    EXPECT_FLOAT_EQ(c.transform().position().x, 6.0f);
}

TEST_F(TweenControl, KillAllCancelsAPendingTimerWithoutRunningItsCallback) {
    GameObject& timer = Make("TimeManager");
    GameObject& mover = Make();
    bool fired = false;
    // The target already stands at x = 0, so this tween moves nothing and serves as a one-second
    // timer with a callback.
    Tween wait = Tween::MoveX(timer, 0, 1.0f).OnComplete([&] { fired = true; });
    Tween::Move(mover, {5, 5, 5}, 1.0f);
    Seconds(0.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(wait.IsActive());
    // The kill leaves the mover partway, and later frames must not move it from there.
    Vec3 stopped = mover.transform().position();
    Seconds(2.0f);
    EXPECT_FALSE(fired);
    EXPECT_EQ(mover.transform().position(), stopped);
}

TEST_F(TweenControl, CompleteJumpsToTheEndAndRunsTheCallback) {
    GameObject& o = Make();
    int completed = 0;
    Tween t = Tween::Move(o, {4, 0, 0}, 10.0f).SetDelay(3).OnComplete([&] { ++completed; });
    // One frame is 0.125 s of the 3 s delay, so Complete has to skip the rest of the delay as well
    // as the ten seconds of movement.
    Frames(1);
    Tweens::Complete(t);
    EXPECT_EQ(o.transform().position(), Vec3(4, 0, 0));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenControl, ADestroyedTargetStopsTheTweenQuietly) {
    GameObject& o = Make();
    GameObject& child = world.CreateObject("child", &o);
    // A Ref can still be asked after the destroy whether its object lives; the plain reference
    // `child` cannot.
    const Ref<GameObject> childRef = child.ref();
    bool completed = false, updatedAfter = false, destroyed = false;
    Tween t = Tween::Move(child, {9, 9, 9}, 1.0f).OnComplete([&] { completed = true; }).OnUpdate([&] {
        if (destroyed) updatedAfter = true;
    });
    Seconds(0.25f);
    world.Destroy(o);  // the parent goes, and the child with it
    // `destroyed` is set only after this frame, so an update during it would not be counted. From
    // the next frame on, one update is enough to fail the test.
    Frames(1);
    destroyed = true;
    Seconds(2.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updatedAfter);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Starting a tween on a gone object gives a dead handle, and calls on it do nothing.
    ASSERT_FALSE(childRef.alive());
    Tween none = Tween::Move(childRef, {1, 1, 1}, 1).SetEase(Ease::InBack).SetLoops(-1);
    EXPECT_FALSE(none.IsActive());
    Frames(1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenControl, ADestroyedOwnerSkipsCallbacks) {
    GameObject& ownerObj = Make("owner");
    auto* owner = ownerObj.AddComponent<Owner>();
    GameObject& target = Make("target");
    bool completed = false, updated = false;
    float value = 0;
    // Owner and target are different objects here. When the owner goes, the move loses its
    // callback but still has a living target to move.
    Tween::MoveX(target, 4, 1.0f).SetOwner(owner).OnComplete([&] { completed = true; });
    Tween val = Tween::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                    .SetOwner(owner)
                    .OnUpdate([&] { updated = true; });
    Seconds(0.25f);
    EXPECT_TRUE(updated);
    world.Destroy(ownerObj);
    // Cleared after the destroy, so that the flag shows only updates made once the owner is gone.
    updated = false;
    const float valueAtDeath = value;
    // 1.25 s in all, past the end of the one-second move, so a completion callback that still ran
    // would have shown by now.
    Seconds(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updated);
    EXPECT_FLOAT_EQ(value, valueAtDeath);  // the setter may write into the owner: it stops too
    EXPECT_FALSE(val.IsActive());
    EXPECT_FLOAT_EQ(target.transform().position().x, 4.0f);  // the move itself still reached its end
}

TEST_F(TweenControl, ACallbackThatKillsEverythingMidUpdateIsSafe) {
    std::vector<GameObject*> objs;
    for (int i = 0; i < 6; ++i) objs.push_back(&Make());
    int updates = 0;
    bool laterCompleted = false;
    GameObject& fresh = Make("fresh");
    Tween fromCallback;
    // The first tween kills all six, itself included, from inside its own update. The frame's walk
    // over the tweens must then cope with entries that died, a target that went and a new tween,
    // all during one callback.
    Tween::MoveX(*objs[0], 1, 1.0f).OnUpdate([&] {
        ++updates;
        Tweens::KillAll();
        world.Destroy(*objs[1]);
        fromCallback = Tween::MoveX(fresh, 2, 0.25f);  // reuses a freed slot
    });
    // Alive when the frame begins but killed before their turn. An update of one of them in that
    // frame would raise `updates` above 1.
    for (int i = 1; i < 6; ++i)
        Tween::MoveX(*objs[static_cast<size_t>(i)], 1, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] {
            laterCompleted = true;
        });
    Frames(1);
    EXPECT_EQ(updates, 1);
    // The one left is the tween made in the callback. The killer died with the others, so its
    // callback does not run again in the next frame and kill this one too.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    EXPECT_TRUE(fromCallback.IsActive());
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(fresh.transform().position().x, 2.0f);
    EXPECT_FALSE(laterCompleted);
}

TEST_F(TweenControl, ACompletionThatKillsItselfAndDestroysItsTargetIsSafe) {
    GameObject& o = Make();
    int completed = 0;
    // Declared before it is assigned, so that the callback can capture the handle and kill the
    // very tween whose completion is running.
    Tween t;
    t = Tween::Move(o, {1, 0, 0}, 0.25f).OnComplete([&] {
        ++completed;
        t.Kill();
        world.Destroy(o);
        // Uses `o` just after Destroy, so the object's memory has to last at least until the
        // callback returns.
        Tween::Move(o, {2, 0, 0}, 1.0f);
    });
    Seconds(2.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenControl, StaleHandlesReadAsDeadAndNeverTouchANewerTween) {
    GameObject& o = Make();
    // Lasts a single frame, so the next step ends it and frees its slot.
    Tween old = Tween::MoveX(o, 1, 0.125f);
    Frames(1);
    EXPECT_FALSE(old.IsActive());
    Tween fresh = Tween::MoveX(o, 5, 0.5f).SetEase(Ease::Linear);
    EXPECT_EQ(fresh.index(), old.index());  // the slot was recycled
    // Both handles now name the same slot, so the index alone cannot tell them apart. Calls
    // through the old one, chained setters included, must not kill, loop or pause the new tween.
    old.Kill();
    old.SetLoops(-1).Pause();
    Tweens::Kill(old);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(o.transform().position().x, 5.0f);
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenControl, KillTweensOfAnObject) {
    GameObject& a = Make();
    GameObject& b = Make();
    Tween::MoveX(a, 1, 1);
    Tween::Scale(a, 2.0f, 1);
    Tween tb = Tween::MoveX(b, 1, 1);
    // Both tweens on a are counted, the move and the scale; the one on b goes on.
    EXPECT_EQ(Tweens::KillTweensOf(a), 2);
    EXPECT_TRUE(tb.IsActive());
}

TEST_F(TweenControl, CapacityIsReservedAndGrowsPastItsEnd) {
    // The 150 tweens started below go past the 100 asked for here, so the storage has to grow
    // while earlier tweens are live, and those must still reach their ends.
    Tweens::SetCapacity(100, 10);
    std::vector<GameObject*> objs;
    for (int i = 0; i < 150; ++i) objs.push_back(&Make());
    for (GameObject* o : objs) Tween::MoveX(*o, 3, 0.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 150);
    Seconds(0.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    for (GameObject* o : objs) EXPECT_FLOAT_EQ(o->transform().position().x, 3.0f);
}

TEST(TweenWorld, AWorldWithoutTweensHasNoTweenSystem) {
    World world;
    world.CreateObject("o");
    world.Frame(0.1f);
    // Counting and killing in a world without tweens give 0 and must not create the system as a
    // side effect. Attach does create it, as the last check shows.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Tweens::KillAll(), 0);
    EXPECT_EQ(world.FindExtension<TweenSystem>(), nullptr);
    Tweens::Attach(world);
    EXPECT_NE(world.FindExtension<TweenSystem>(), nullptr);
}

TEST(TweenWorld, EachWorldHasItsOwnTweens) {
    auto outer = std::make_unique<World>();
    GameObject& o = outer->CreateObject("o");
    Tween t = Tween::MoveX(o, 1, 1);
    {
        // A new world becomes the current one, and when it ends at the close of this block the
        // outer world is current again.
        World inner;
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        EXPECT_FALSE(t.IsActive());  // handles resolve in the current world only
    }
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

}  // namespace
