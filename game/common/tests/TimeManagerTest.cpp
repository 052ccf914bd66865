/*
 * Checks the single timers of TimeManager by stepping a small world in frames of 0.125 s. An
 * action must run once when its wait is over, and not at all when its owner is destroyed or all
 * tweens are killed first. One test also covers the lookup of the manager: one placed in the scene
 * is used, and no second one is made.
 */
#include "game/common/TimeManager.h"

#include <gtest/gtest.h>

#include "host/core/World.h"
#include "host/tween/Tweens.h"

namespace {

using Game::Managers::TimeManager;

class Asker : public host::Component {
public:
    int calls = 0;
};

class TimeManagerTest : public ::testing::Test {
protected:
    host::World world;
    Asker* asker = world.CreateObject("asker").AddComponent<Asker>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(0.125f);
    }
};

TEST_F(TimeManagerTest, AfterRunsTheActionOnceTheWaitIsOver) {
    TimeManager::After(*asker, 1.0f, [this] { ++asker->calls; });
    // Seven frames are 0.875 s, just short of the wait; the eighth reaches 1.0 s exactly.
    Frames(7);
    EXPECT_EQ(asker->calls, 0);
    Frames(1);
    EXPECT_EQ(asker->calls, 1);
    // Another full second shows that the timer does not repeat.
    Frames(8);
    EXPECT_EQ(asker->calls, 1);
    // The timer object never visibly moves.
    EXPECT_EQ(TimeManager::Get().transform().position(), host::Vec3());
}

TEST_F(TimeManagerTest, UsesTheSceneManagerAndMakesOneOnlyWhenMissing) {
    host::GameObject& placed = world.CreateObject("TimeManager");
    auto* tm = placed.AddComponent<TimeManager>();
    EXPECT_EQ(&TimeManager::Get(), tm);
    EXPECT_EQ(TimeManager::Instance.Get(), tm);
    host::Tween t = TimeManager::Timer(0.5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(world.FindObjectsOfType<TimeManager>().size(), 1u);
}

TEST_F(TimeManagerTest, SkippedWhenTheOwnerIsGone) {
    bool ran = false;
    // The action writes to a local, not to the asker, so the result can still be read after the
    // asker is destroyed.
    TimeManager::After(*asker, 0.5f, [&ran] { ran = true; });
    world.Destroy(*asker);
    Frames(8);
    EXPECT_FALSE(ran);
}

TEST_F(TimeManagerTest, KillingAllTweensCancelsPendingTimers) {
    host::Tween wait = TimeManager::After(*asker, 1.0f, [this] { ++asker->calls; });
    Frames(4);
    host::Tweens::KillAll();
    EXPECT_FALSE(wait.IsActive());
    // With the 4 frames before the kill this makes 2.5 s, well past the 1 s wait.
    Frames(16);
    EXPECT_EQ(asker->calls, 0);
}

}  // namespace
