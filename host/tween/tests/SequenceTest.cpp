/*
 * Runs sequences against a simulated world and checks where objects stand, which callbacks ran and
 * how many tweens remain. The first tests build one timeline each and step to chosen times,
 * covering order, loops, killing and refused or lost children. The last test is parameterised: it
 * records the position after each frame of three loops and compares the later loops with the
 * first, for three timeline shapes in both loop types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TweenFixture.h"
#include "host/core/Log.h"

namespace {

using namespace host;
using tweentest::ExpectNear;

class Sequences : public tweentest::TweenFixture {};

TEST_F(Sequences, AppendedMovesRunOneAfterAnother) {
    GameObject& o = Make();
    auto seq = Sequence::Create();
    seq.Append(Tween::Move(o, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Move(o, {2, 4, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Move(o, {2, 4, 8}, 0.5f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    Seconds(0.25f);
    ExpectNear(o.transform().position(), {1, 0, 0});
    Seconds(0.5f);
    // At 0.75 s the second move is halfway. It has x 2 because it takes its start position when
    // its turn comes; starting from the origin it would be at x 1.
    ExpectNear(o.transform().position(), {2, 2, 0});
    Seconds(0.75f);
    ExpectNear(o.transform().position(), {2, 4, 8});
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, JoinInsertIntervalsAndCallbacks) {
    GameObject& o = Make();
    std::vector<std::string> log;
    auto seq = Sequence::Create();
    // Join starts the scale together with the move at 0, the interval stretches the timeline from
    // 0.5 to 0.75, and the appended callback lands there. The inserted move ends at 0.25 + 0.25 =
    // 0.5, so it adds no length.
    seq.Append(Tween::MoveX(o, 4, 0.5f))
        .Join(Tween::Scale(o, 2.0f, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([&] { log.push_back("called at " + std::to_string(world.time().time)); })
        .InsertCallback(0.25f, [&] { log.push_back("inserted"); })
        .Insert(0.25f, Tween::MoveY(o, 3, 0.25f));
    seq.OnComplete([&] { log.push_back("done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.75f);
    Seconds(0.5f);
    ExpectNear(o.transform().position(), {4, 3, 0});
    ExpectNear(o.transform().localScale(), {2, 2, 2});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "inserted");
    Seconds(0.25f);
    ASSERT_EQ(log.size(), 3u);
    // The callback at the very end of the timeline still runs, and before the sequence's own
    // completion.
    EXPECT_EQ(log[1], "called at 0.750000");
    EXPECT_EQ(log[2], "done");
}

TEST_F(Sequences, RestartLoopsReplayChildrenAndCallbacks) {
    GameObject& o = Make();
    int calls = 0, completed = 0;
    auto seq = Sequence::Create();
    seq.Append(Tween::MoveX(o, 4, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetLoops(2)
        .OnComplete([&] { ++completed; });
    // One loop lasts 0.5 s, so this is 0.25 s into the second: the callback at the end of the loop
    // has run once and completion is still to come.
    Seconds(0.75f);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(o.transform().position().x, 2.0f);  // back at the start for the second run
    Seconds(0.25f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(o.transform().position().x, 4.0f);
}

TEST_F(Sequences, YoyoSequencePlaysBackwards) {
    GameObject& o = Make();
    auto seq = Sequence::Create();
    seq.Append(Tween::MoveX(o, 4, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::MoveY(o, 4, 0.5f).SetEase(Ease::Linear));
    seq.SetLoops(2, LoopType::Yoyo);
    // The forward pass takes 1 s, so 1.25 s is 0.25 s into the way back, which is position 0.75 on
    // the timeline: x finished at 4, y halfway at 2.
    Seconds(1.25f);
    ExpectNear(o.transform().position(), {4, 2, 0});
    Seconds(0.75f);
    ExpectNear(o.transform().position(), {0, 0, 0});
}

TEST_F(Sequences, KillingASequenceKillsItsChildrenAndIdsReachSequences) {
    GameObject& o = Make();
    bool called = false;
    Tween child = Tween::MoveX(o, 4, 1.0f);
    auto seq = Sequence::Create();
    seq.Append(child).AppendCallback([&] { called = true; }).SetId("tour");
    Seconds(0.25f);
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    // The count is 1 although two tweens end: only the sequence carries the id, and its child goes
    // with it.
    EXPECT_EQ(Tweens::Kill("tour"), 1);
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Seconds(2);
    EXPECT_FALSE(called);
}

TEST_F(Sequences, ATweenJoinsOnlyOneSequenceAndOnlyBeforeItStarts) {
    LogCapture capture;
    GameObject& o = Make();
    Tween started = Tween::MoveX(o, 1, 1.0f);
    Seconds(0.25f);
    Tween fresh = Tween::MoveY(o, 1, 1.0f);
    // A refused child adds no length, and each refusal logs one warning: `started` for a, then
    // `fresh` for b, as it already belongs to a.
    auto a = Sequence::Create().Append(started).Append(fresh);
    auto b = Sequence::Create().Append(fresh);
    EXPECT_FLOAT_EQ(a.Duration(), 1.0f);  // only `fresh` joined a
    EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
    EXPECT_EQ(capture.Count(LogType::Warning), 2u);
}

TEST_F(Sequences, ADestroyedChildTargetLeavesTheRestRunning) {
    GameObject& a = Make();
    GameObject& b = Make();
    bool completed = false;
    auto seq = Sequence::Create().Append(Tween::MoveX(a, 1, 0.5f)).Append(Tween::MoveX(b, 1, 0.5f));
    seq.OnComplete([&] { completed = true; });
    Seconds(0.25f);
    world.Destroy(a);
    // This reaches 1.25 s, past the one-second timeline, so the second move and the completion
    // must both have happened despite the lost first target.
    Seconds(1.0f);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(b.transform().position().x, 1.0f);
}

TEST_F(Sequences, ACallbackKillingAllInsideASequenceIsSafe) {
    GameObject& o = Make();
    int after = 0;
    auto seq = Sequence::Create();
    // Callbacks take no time, so both of them and the move sit at 0. After the first kills
    // everything, the rest of that same pass must be dropped too.
    seq.AppendCallback([&] { Tweens::KillAll(); })
        .AppendCallback([&] { ++after; })
        .Append(Tween::MoveX(o, 1, 0.5f));
    Seconds(1.0f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FLOAT_EQ(o.transform().position().x, 0.0f);
}

// Every loop after the first plays like the first: a child does nothing before its own start
// in the loop, and a Yoyo loop's backward pass runs each child only inside its own span.
struct LoopCase {
    const char* name;
    LoopType type;
    // A function rather than a finished sequence, because the parameters are made before the
    // fixture's world and object exist.
    std::function<Sequence(GameObject&)> build;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture already brings in the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class LoopedSequences : public tweentest::TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopedSequences, LaterLoopsFollowTheFirst) {
    const LoopCase& c = GetParam();
    GameObject& o = Make();
    Sequence seq = c.build(o);
    seq.SetLoops(3, c.type);
    // Frames in one loop. Adding 0.5 rounds to the nearest whole number before the cast cuts off
    // the fraction.
    const int n = static_cast<int>(seq.Duration() / tweentest::kStep + 0.5f);
    ASSERT_GT(n, 2);
    std::vector<Vec3> at;  // at[f]: the position after f frames
    at.push_back(o.transform().position());
    for (int f = 0; f < 3 * n; ++f) {
        Frames(1);
        at.push_back(o.transform().position());
    }
    // Loop borders are left out, since the end of one loop and the start of the next fall on the
    // same frame. With n = 8 and k = 3, frame 11 of a Yoyo run must match frame 5, while frame 19
    // matches frame 3 in both loop types, as the third pass runs forwards again.
    for (int k = 1; k < n; ++k) {
        SCOPED_TRACE(k);
        const int mirrored = c.type == LoopType::Yoyo ? n - k : k;
        ExpectNear(at[static_cast<size_t>(n + k)], at[static_cast<size_t>(mirrored)]);
        ExpectNear(at[static_cast<size_t>(2 * n + k)], at[static_cast<size_t>(k)]);
    }
}

Sequence TwoMoves(GameObject& o) {
    return Sequence::Create()
        .Append(Tween::Move(o, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Move(o, {2, 4, 0}, 0.5f).SetEase(Ease::Linear));
}
Sequence JoinedThenMove(GameObject& o) {
    return Sequence::Create()
        .Append(Tween::MoveX(o, 2, 0.5f).SetEase(Ease::Linear))
        .Join(Tween::MoveY(o, 3, 0.5f).SetEase(Ease::Linear))
        .Append(Tween::Move(o, {0, 0, 0}, 0.5f).SetEase(Ease::Linear));
}
// Nothing is scheduled between 0.5 and 1.0 s, so the object must hold still there in each pass,
// the backward one included.
Sequence InsertedAfterAGap(GameObject& o) {
    return Sequence::Create()
        .Append(Tween::Move(o, {2, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Insert(1.0f, Tween::Move(o, {2, 0, 6}, 0.5f).SetEase(Ease::Linear));
}

INSTANTIATE_TEST_SUITE_P(Sequences, LoopedSequences,
                         ::testing::Values(LoopCase{"RestartTwoMoves", LoopType::Restart, TwoMoves},
                                           LoopCase{"YoyoTwoMoves", LoopType::Yoyo, TwoMoves},
                                           LoopCase{"RestartJoin", LoopType::Restart, JoinedThenMove},
                                           LoopCase{"YoyoJoin", LoopType::Yoyo, JoinedThenMove},
                                           LoopCase{"RestartInsertGap", LoopType::Restart, InsertedAfterAGap},
                                           LoopCase{"YoyoInsertGap", LoopType::Yoyo, InsertedAfterAGap}),
                         [](const ::testing::TestParamInfo<LoopCase>& p) { return p.param.name; });

}  // namespace
