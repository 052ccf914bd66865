/*
 * Checks that TimeManager::Steps runs each callback at the running sum of the waits before it, and
 * sets this against a chain of After calls in which each timer starts inside the previous
 * callback. The first test drives both chains through the same frames and records the frame number
 * of each callback. The second shows that a chain ends when its owner is destroyed or when all
 * tweens are killed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/common/TimeManager.h"
#include "host/core/World.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tweens.h"

namespace {

using Game::Managers::TimeManager;

class StepOwner : public host::Component {
public:
    int calls = 0;
};

class TimeManagerStepsTest : public ::testing::Test {
protected:
    host::World world;
    StepOwner* asker = world.CreateObject("asker").AddComponent<StepOwner>();
    // 0.125 s is exact in binary floating point, so waits such as 0.5 s end on a whole frame: 4
    // frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.125f);
    }
};

TEST_F(TimeManagerStepsTest, StepsRunAtTheSumOfTheWaitsBeforeThem) {
    struct {
        float frame;
        std::vector<float> waits;
        std::vector<int> stepsAt;   // the frame each step runs in
        std::vector<int> aftersAt;  // the same waits as Afters started in each other's callbacks
    } cases[] = {
        // Whole frames: the two agree, which is what lets a chain of Afters become steps.
        {0.125f, {1.0f, 0.5f, 0.25f}, {8, 12, 14}, {8, 12, 14}},
        {1 / 60.0f, {3.0f, 3.0f, 3.0f, 3.0f}, {180, 360, 540, 720}, {180, 360, 540, 720}},
        {1 / 60.0f, {1.5f, 0.03f}, {90, 92}, {90, 92}},
        // Part frames: each After loses the rest of its last frame; the steps keep the sum.
        {0.1f, {0.25f, 0.25f}, {3, 5}, {3, 6}},
    };
    for (const auto& c : cases) {
        int frame = 0;
        std::vector<int> steps, afters;
        host::Sequence chain = TimeManager::Steps(*asker);
        for (float wait : c.waits) chain.AppendInterval(wait).AppendCallback([&] { steps.push_back(frame); });
        // A std::function, so that the lambda can call itself by name to start the next After.
        std::function<void(size_t)> next = [&](size_t i) {
            if (i == c.waits.size()) return;
            TimeManager::After(*asker, c.waits[i], [&, i] {
                afters.push_back(frame);
                next(i + 1);
            });
        };
        next(0);
        // The callbacks read `frame` by reference and so record the frame in progress. The cap of
        // 800 lies above the longest case, 720, so a timer that never fires fails the comparison
        // instead of hanging the test.
        for (frame = 1; frame <= 800 && afters.size() < c.waits.size(); ++frame) world.Frame(c.frame);
        EXPECT_EQ(steps, c.stepsAt) << "frame " << c.frame;
        EXPECT_EQ(afters, c.aftersAt) << "frame " << c.frame;
        // The callbacks hold references to this iteration's locals, so nothing may stay pending
        // into the next case.
        host::Tweens::KillAll();
    }
}

TEST_F(TimeManagerStepsTest, StepsStopWithTheirOwnerAndWithKillAll) {
    std::vector<int> ran;
    TimeManager::Steps(*asker)
        .AppendInterval(0.5f)
        .AppendCallback([&ran] { ran.push_back(1); })
        .AppendInterval(0.5f)
        .AppendCallback([&ran] { ran.push_back(2); });
    Frames(4);
    ASSERT_EQ(ran, std::vector<int>{1});
    world.Destroy(*asker);
    // Eight more frames reach 1.5 s, past the second step's time of 1.0 s.
    Frames(8);
    EXPECT_EQ(ran, std::vector<int>{1}) << "the owner is gone";

    StepOwner* other = world.CreateObject("other").AddComponent<StepOwner>();
    // The handle is kept so the test can ask whether the chain is still active after the kill.
    host::Sequence steps =
        TimeManager::Steps(*other).AppendInterval(1.0f).AppendCallback([other] { ++other->calls; });
    Frames(4);
    host::Tweens::KillAll();
    EXPECT_FALSE(steps.IsActive());
    Frames(8);
    EXPECT_EQ(other->calls, 0);
}

}  // namespace
