// End states and timing of each kind of tween.
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"

namespace {

using namespace host;
using tweentest::ExpectNear;
using tweentest::kStep;

// Adds nothing to the fixture but a group name. Tests that need finer steps than 1/8 s call
// world.Frame themselves.
class TweenKinds : public tweentest::TweenFixture {};

TEST_F(TweenKinds, MoveOfOneSecondArrivesAfterOneSecondOfFramesAndNotBefore) {
    GameObject& o = Make("o", {0, 0, 0});
    int completed = 0;
    Tween t = Tween::Move(o, {10, 2, -4}, 1.0f).OnComplete([&] { ++completed; });
    // Sixty float steps of 1/60 s need not add up to exactly 1, so the tween has to tolerate
    // rounding: it may not end on frame 59 and may not need a 61st.
    for (int i = 0; i < 59; ++i) world.Frame(1.0f / 60);
    EXPECT_LT(o.transform().position().x, 10.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.IsActive());
    world.Frame(1.0f / 60);
    EXPECT_EQ(o.transform().position(), Vec3(10, 2, -4));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Frames after the end must not run the callback a second time.
    Frames(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenKinds, DefaultEaseIsOutQuad) {
    GameObject& a = Make();
    GameObject& b = Make();
    Tween::MoveX(a, 8, 1.0f);
    Tween::MoveX(b, 8, 1.0f).SetEase(Ease::Linear);
    // OutQuad(0.5) is 1 - 0.5 * 0.5 = 0.75, so a stands at 6 when the linear b stands at 4.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(a.transform().position().x, 6.0f);  // 8 * OutQuad(0.5)
    EXPECT_FLOAT_EQ(b.transform().position().x, 4.0f);
}

TEST_F(TweenKinds, WorldAndLocalMovesUnderAParent) {
    GameObject& parent = Make("p", {100, 0, 0});
    GameObject& child = world.CreateObject("c", &parent);
    GameObject& other = world.CreateObject("d", &parent);
    // Move takes a world point: under a parent at x = 100 this child has to end at local x = -99.
    // LocalMove takes the same numbers relative to the parent, which puts `other` at world x =
    // 101.
    Tween::Move(child, {1, 2, 3}, 0.5f);
    Tween::LocalMove(other, {1, 2, 3}, 0.5f);
    Seconds(0.5f);
    ExpectNear(child.transform().position(), {1, 2, 3});
    ExpectNear(other.transform().localPosition(), {1, 2, 3});
    ExpectNear(other.transform().position(), {101, 2, 3});
}

TEST_F(TweenKinds, SingleAxisMovesLeaveTheOtherAxesAlone) {
    GameObject& o = Make("o", {1, 2, 3});
    Tween::MoveY(o, 7, 1.0f).SetEase(Ease::Linear);
    Tween::LocalMoveZ(o, -5, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    // If either tween wrote back a whole position built from its start value, x would return to 1
    // on the next frame. Each has to read the current position and replace its own axis only.
    o.transform().SetPosition(
        {9, o.transform().position().y, o.transform().position().z});  // someone else moves x
    Seconds(0.5f);
    ExpectNear(o.transform().position(), {9, 7, -5});
}

TEST_F(TweenKinds, RotateModes) {
    GameObject& fast = Make();
    GameObject& beyond = Make();
    GameObject& add = Make();
    GameObject& local = world.CreateObject("l", &add);
    Tween::Rotate(fast, {0, 90, 0}, 1.0f).SetEase(Ease::Linear);
    Tween::Rotate(beyond, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Tween::LocalRotate(add, {0, 30, 0}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Tween::LocalRotate(local, {90, 0, 0}, 1.0f);
    // A quarter of the way: `fast` has turned 90 * 0.25 = 22.5 degrees.
    Seconds(0.25f);
    EXPECT_NEAR(Quat::Angle(fast.transform().rotation(), Quat::Euler(0, 22.5f, 0)), 0, 0.05f);
    // A quarter of 720 degrees is half a turn: FastBeyond360 really goes round.
    EXPECT_NEAR(Quat::Angle(beyond.transform().rotation(), Quat::Euler(0, 180, 0)), 0, 0.05f);
    Seconds(0.75f);
    EXPECT_NEAR(Quat::Angle(fast.transform().rotation(), Quat::Euler(0, 90, 0)), 0, 0.05f);
    // 720 degrees end in the orientation they began with, so this check alone could not tell two
    // full turns from no turn; the one at 0.25 s does.
    EXPECT_NEAR(Quat::Angle(beyond.transform().rotation(), Quat::identity()), 0, 0.05f);
    EXPECT_NEAR(Quat::Angle(add.transform().localRotation(), Quat::Euler(0, 30, 0)), 0, 0.05f);
    EXPECT_NEAR(Quat::Angle(local.transform().localRotation(), Quat::Euler(90, 0, 0)), 0, 0.05f);
    // `local` is a child of `add`, so its world rotation is the parent's 30 degrees about y times
    // its own 90 about x. The parent turning at the same time must not disturb the local tween.
    EXPECT_NEAR(Quat::Angle(local.transform().rotation(), Quat::Euler(0, 30, 0) * Quat::Euler(90, 0, 0)), 0,
                0.05f);
}

TEST_F(TweenKinds, LocalAxisAddTurnsFurtherFromWhereItIs) {
    GameObject& o = Make();
    o.transform().SetLocalEulerAngles({0, 90, 0});
    // The angles are added to the present rotation, 90 + 45 = 135, and are not taken as the end
    // value.
    Tween::LocalRotate(o, {0, 45, 0}, 0.5f, RotateMode::LocalAxisAdd);
    Seconds(0.5f);
    EXPECT_NEAR(Quat::Angle(o.transform().localRotation(), Quat::Euler(0, 135, 0)), 0, 0.05f);
}

TEST_F(TweenKinds, ScaleVectorAndUniform) {
    GameObject& a = Make();
    GameObject& b = Make();
    // OutBack overshoots on its way, so the exact end value matters. This tween ends after 0.25 s
    // and the scale has to hold while the other one runs on.
    Tween::Scale(a, Vec3{4, 9, 4}, 0.25f).SetEase(Ease::OutBack);
    Tween::Scale(b, 2.3f, 0.5f);
    Seconds(0.5f);
    ExpectNear(a.transform().localScale(), {4, 9, 4});
    ExpectNear(b.transform().localScale(), {2.3f, 2.3f, 2.3f});
}

TEST_F(TweenKinds, TheLaterOfTwoTweensOnOnePropertyWins) {
    GameObject& o = Make();
    o.transform().SetLocalScale({});
    // Both tweens write the same scale in the same frames and end together. The one started last
    // has the last word, so 1 stays and not 2.3.
    Tween::Scale(o, 2.3f, 0.5f).SetEase(Ease::OutBack);
    Tween::Scale(o, 1.0f, 0.5f).SetEase(Ease::OutBack);
    Seconds(0.5f);
    ExpectNear(o.transform().localScale(), Vec3::one());
}

TEST_F(TweenKinds, LookAtTurnsTowardsThePointWithOptionalAxisConstraint) {
    GameObject& free = Make("f", {0, 0, 0});
    GameObject& yaw = Make("y", {0, 0, 0});
    // Up and to the side at 45 degrees. The free object has to tip up towards it, while the one
    // held to the y axis ignores the height and faces along +x.
    const Vec3 point{10, 10, 0};
    Tween::LookAt(free, point, 0.5f);
    Tween::LookAt(yaw, point, 0.5f, AxisConstraint::Y);
    Seconds(0.5f);
    ExpectNear(free.transform().forward(), point.normalized(), 1e-3f);
    ExpectNear(yaw.transform().forward(), {1, 0, 0}, 1e-3f);  // turned, but did not tip up
}

TEST_F(TweenKinds, JumpHopsAndLandsOnTheEndPoint) {
    GameObject& o = Make("o", {0, 0, 0});
    float highest = 0;
    // One hop of height 6 in one second. Its top comes at half time, when the linear part has
    // covered half of the 8 units: x = 4, y = 6.
    Tween::Jump(o, {8, 0, 0}, 6, 1, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        highest = std::max(highest, o.transform().position().y);
    });
    Seconds(0.5f);
    ExpectNear(o.transform().position(), {4, 6, 0});
    Seconds(0.5f);
    ExpectNear(o.transform().position(), {8, 0, 0});
    EXPECT_FLOAT_EQ(highest, 6.0f);
}

TEST_F(TweenKinds, TwoJumpsTouchDownHalfway) {
    GameObject& o = Make("o", {0, 1, 0});
    // Two hops of height 2, each 0.5 s long. The first peaks at 0.25 s with y = 1 + 2 = 3 and
    // lands at 0.5 s, halfway along z.
    Tween::Jump(o, {0, 1, 4}, 2, 2, 1.0f).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_NEAR(o.transform().position().y, 3.0f, 1e-4f);
    Seconds(0.25f);
    ExpectNear(o.transform().position(), {0, 1, 2});
}

TEST_F(TweenKinds, PunchEndsWhereItStartedAndSwingsOnTheWay) {
    GameObject& o = Make("o", {1, 2, 3});
    o.transform().SetLocalScale({2, 2, 2});
    float maxScale = 0, minScale = 10;
    Tween::PunchScale(o, {0.5f, 0.5f, 0.5f}, 0.5f, 10, 1).OnUpdate([&] {
        maxScale = std::max(maxScale, o.transform().localScale().x);
        minScale = std::min(minScale, o.transform().localScale().x);
    });
    Tween::PunchPosition(o, {0, 1, 0}, 0.5f);
    // Steps of 1/120 s are fine enough to catch both extremes of the swing, which frames of 1/8 s
    // could step over.
    for (int i = 0; i < 60; ++i) world.Frame(0.5f / 60);
    ExpectNear(o.transform().localScale(), {2, 2, 2}, 1e-6f);
    ExpectNear(o.transform().localPosition(), {1, 2, 3}, 1e-6f);
    // 2.25 is half of the 0.5 punch above the resting scale of 2.
    EXPECT_GT(maxScale, 2.25f);
    EXPECT_LT(minScale, 1.9f);  // elasticity 1 swings back past the start
}

TEST_F(TweenKinds, PunchWithoutElasticityNeverPassesBackBeyondTheStart) {
    GameObject& o = Make();
    float minScale = 10;
    Tween::PunchScale(o, {1, 1, 1}, 1.0f, 10, 0).SetEase(Ease::Linear).OnUpdate([&] {
        minScale = std::min(minScale, o.transform().localScale().y);
    });
    for (int i = 0; i < 100; ++i) world.Frame(0.01f);
    // With elasticity 0 the scale may come back to its start of 1 but not go below it; the slack
    // covers rounding only.
    EXPECT_GE(minScale, 1.0f - 1e-6f);
    ExpectNear(o.transform().localScale(), Vec3::one(), 1e-6f);
}

TEST_F(TweenKinds, ShakeStaysWithinStrengthEndsAtRestAndRepeatsForTheSameSeed) {
    auto run = [](uint64_t seed) {
        World w;
        // Seeded before the tween is made, in a world of its own, so that the seed alone decides
        // the path and two runs with the same seed can be compared exactly.
        w.random().Seed(seed);
        GameObject& o = w.CreateObject("o");
        o.transform().SetLocalPosition({5, 5, 5});
        std::vector<Vec3> path;
        Tween::ShakePosition(o, 1.0f, Vec3{1, 2, 0.5f}, 10, 90).OnUpdate([&] {
            path.push_back(o.transform().localPosition());
        });
        // 40 frames of 1/32 s are 1.25 s, past the end of the one-second shake, so the position
        // added after the loop is the resting one.
        for (int i = 0; i < 40; ++i) w.Frame(1.0f / 32);
        path.push_back(o.transform().localPosition());
        return path;
    };
    auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    ExpectNear(a.back(), {5, 5, 5}, 1e-6f);
    float moved = 0;
    for (Vec3 p : a) {
        // Strength holds for each axis on its own: at most 1, 2 and 0.5 away from the start.
        Vec3 d = p - Vec3{5, 5, 5};
        EXPECT_LE(std::fabs(d.x), 1.0f + 1e-4f);
        EXPECT_LE(std::fabs(d.y), 2.0f + 1e-4f);
        EXPECT_LE(std::fabs(d.z), 0.5f + 1e-4f);
        moved = std::max(moved, d.magnitude());
    }
    // The limits above would also pass for a shake that hardly moves, so a least distance is asked
    // for too.
    EXPECT_GT(moved, 0.2f);
}

TEST_F(TweenKinds, ShakeScaleLoopingForeverKeepsComingBackToRest) {
    GameObject& o = Make();
    Tween t = Tween::ShakeScale(o, 0.5f, 0.3f, 10, 90).SetLoops(-1);
    // Exactly two runs of 0.5 s. The shake is at rest where one run meets the next, and one frame
    // later it must be away from rest again.
    Seconds(1.0f);
    ExpectNear(o.transform().localScale(), Vec3::one(), 1e-5f);
    Frames(1);
    EXPECT_FALSE(ApproxEqual(o.transform().localScale(), Vec3::one(), 1e-3f));
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenKinds, SnappingShakeUsesWholeUnits) {
    GameObject& o = Make();
    Tween::ShakePosition(o, 1.0f, 3.0f, 10, 90, true);
    // Eight frames cover the whole second, so the end is checked as well; it is a whole number
    // because the object starts at zero.
    for (int i = 0; i < 8; ++i) {
        world.Frame(kStep);
        Vec3 p = o.transform().localPosition();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        EXPECT_EQ(p.z, std::round(p.z));
    }
}

TEST_F(TweenKinds, ValueTweensThroughGetterAndSetter) {
    float f = 1;
    int n = 0;
    Vec3 v{};
    Color c = Color::black();
    Tween::To<float>([&] { return f; }, [&](float x) { f = x; }, 3.0f, 0.5f).SetEase(Ease::Linear);
    Tween::To([&] { return n; }, [&](int x) { n = x; }, 10, 0.5f).SetEase(Ease::Linear);
    Tween::To([&] { return v; }, [&](Vec3 x) { v = x; }, Vec3{2, 4, 6}, 0.5f);
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0, 0}, 0.5f);
    // Half time: f is 1 + (3 - 1) * 0.5 = 2, and the int is 10 * 0.5 = 5.
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(f, 2.0f);
    EXPECT_EQ(n, 5);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(f, 3.0f);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(v, Vec3(2, 4, 6));
    EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
}

// Gives the colour tweens a public member to reach through a pointer to member.
class Tinted : public Component {
public:
    Color color = Color::white();
};

TEST_F(TweenKinds, ColourAndAlphaFadesOfAComponentMember) {
    auto* tint = Make().AddComponent<Tinted>();
    auto* faded = Make().AddComponent<Tinted>();
    faded->color = {0.2f, 0.4f, 0.6f, 1};
    // 0.2 s ends between the first frame (0.125 s) and the second (0.25 s), so the colour must
    // land on the target and not run past it.
    Tween::ToColor(*tint, &Tinted::color, Color{0.5f, 0.5f, 0.5f, 1}, 0.2f);
    Tween t = Tween::Fade(*faded, &Tinted::color, 0.0f, 1.0f).SetEase(Ease::Linear);
    Seconds(0.5f);
    EXPECT_EQ(tint->color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(faded->color.a, 0.5f);
    EXPECT_FLOAT_EQ(faded->color.r, 0.2f);  // a fade leaves the colour alone
    // The component goes: the fade stops without touching it again.
    world.Destroy(*faded);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenKinds, DurationZeroCompletesOnTheFirstUpdate) {
    GameObject& o = Make();
    bool done = false;
    Tween::Move(o, {3, 0, 0}, 0).OnComplete([&] { done = true; });
    // Starting a tween does not run it: even with no duration, the move and the callback wait for
    // the next frame.
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(o.transform().position(), Vec3(3, 0, 0));
}

TEST_F(TweenKinds, FromGoesFromTheGivenValueToTheCurrentOne) {
    GameObject& o = Make("o", {5, 1, 1});
    // From swaps the ends: x jumps to the given 0 and goes to the 5 it had, so after a quarter it
    // is 1.25.
    Tween::MoveX(o, 0, 1.0f).From().SetEase(Ease::Linear);
    Seconds(0.25f);
    ExpectNear(o.transform().position(), {1.25f, 1, 1});
    Seconds(0.75f);
    ExpectNear(o.transform().position(), {5, 1, 1});
}

TEST_F(TweenKinds, RelativeEndIsAnOffsetFromTheStart) {
    GameObject& o = Make("o", {2, 0, 0});
    // The given value is added to the start: {2, 0, 0} + {1, 1, 0} = {3, 1, 0}, and for the float
    // below 10 - 4 = 6.
    Tween::Move(o, {1, 1, 0}, 0.5f).SetRelative();
    float value = 10;
    Tween::To<float>([&] { return value; }, [&](float x) { value = x; }, -4.0f, 0.5f).SetRelative();
    Seconds(0.5f);
    ExpectNear(o.transform().position(), {3, 1, 0});
    EXPECT_FLOAT_EQ(value, 6.0f);
}

}  // namespace

namespace {

TEST_F(TweenKinds, TargetsCanBeNamedByTransformComponentOrReference) {
    host::GameObject& o = Make();
    auto* c = o.AddComponent<tweentest::Owner>();
    // The three tweens reach the same object in different ways and run together, each on its own
    // axis, so a wrong target shows as one missing coordinate.
    host::Tween::MoveX(o.transform(), 1, 0.25f);
    host::Tween::MoveY(*c, 2, 0.25f);
    host::Tween::MoveZ(o.ref(), 3, 0.25f);
    Seconds(0.25f);
    ExpectNear(o.transform().position(), {1, 2, 3});
}

}  // namespace
