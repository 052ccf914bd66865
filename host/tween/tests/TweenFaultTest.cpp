/*
 * Checks that an exception thrown in a tween callback stays contained. It is logged once against
 * the callback's owner, the owner is marked as faulted and its other callbacks are skipped, while
 * the tween of another object runs to its end.
 */
#include <stdexcept>

#include "host/core/Log.h"
#include "host/tween/tests/TweenFixture.h"

namespace tweentest {
namespace {

using host::Tween;

TEST_F(TweenFixture, AFailingCallbackStopsItsOwnerAndTheTweensGoOn) {
    host::LogCapture console;
    host::GameObject& o = Make("Crate");
    Owner& owner = *o.AddComponent<Owner>();
    int completions = 0;
    int updates = 0;
    Tween::MoveX(o, 4, 0.25f).SetOwner(owner).OnUpdate([] { throw std::runtime_error("bad update"); });
    Tween::MoveY(o, 2, 0.25f).SetOwner(owner).OnComplete([&] { ++completions; });
    host::GameObject& other = Make("Other");
    Tween::MoveZ(other, 1, 0.25f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    Frames(4);
    EXPECT_TRUE(owner.faulted());
    // The tween has time for two updates but logs one error, because the stopped owner's callback
    // is not called again.
    EXPECT_EQ(console.Count(host::LogType::Error), 1u);
    EXPECT_TRUE(console.Contains("Crate (Owner) stopped: bad update"));
    EXPECT_EQ(completions, 1) << "the stopped owner's callbacks are skipped";
    EXPECT_GT(updates, 0);
    ExpectNear(other.transform().position(), {0, 0, 1});
}

}  // namespace
}  // namespace tweentest
