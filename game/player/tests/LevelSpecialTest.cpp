/*
 * Checks what a level does to the game around it when it starts, and what a reset puts back. Most
 * tests set manager or player state through the shared world, create a level, run a frame so that
 * its start-up takes effect, and then read the state again. Level fields that matter at start-up
 * are assigned in the setup callback, because later changes would come too late. The remaining
 * tests cover the counter text, the check that names broken levels, and the tutorial arrow's
 * scaling and bobbing.
 */
#include <gtest/gtest.h>

#include "game/battle/AttackFieldHolder.h"
#include "game/player/PoolHolder.h"
#include "game/player/TutorialArrow.h"
#include "game/player/tests/GameWorld.h"
#include "game/production/ArmCreatorAreaActor.h"
#include "game/production/BodyCreatorAreaActor.h"
#include "game/production/HeadCreatorAreaActor.h"
#include "game/production/LegCreatorAreaActor.h"
#include "game/robots/ButtonSpecial.h"
#include "game/robots/GymHolder.h"
#include "game/robots/PolygonHolder.h"
#include "game/upgrades/HelperSpecial.h"
#include "game/upgrades/InnerSectionSpecial.h"
#include "host/core/Log.h"
#include "host/tween/Tweens.h"

namespace playertest {
namespace {

class LevelSpecialTest : public ::testing::Test {
protected:
    // The world is a member, so it is complete by the time this body runs; one frame then lets the
    // managers begin before a test changes them.
    LevelSpecialTest() { g.Frames(1); }
    GameWorld g;
};

// The expected cash is the largest of the cash before, the level's starting cash and 500. Starting
// cash 300 with 120 in hand gives 500, 800 with 120 gives 800, and 800 with 900 leaves 900. The
// negative starting cash shows that the floor of 500 still holds.
TEST_F(LevelSpecialTest, ALevelRaisesThePlayersCashToItsStartingCashAndAtLeastFiveHundred) {
    struct {
        int32_t startingCash, before, after;
    } cases[] = {{500, 120, 500}, {500, 0, 500},   {500, 499, 500}, {500, 500, 500}, {500, 800, 800},
                 {800, 120, 800}, {800, 900, 900}, {300, 120, 500}, {-5, 10, 500}};
    // The manager holds the level data through a more general type, so the cast is needed to reach
    // startingCash. The assertion ends the test before a null pointer could be used.
    auto* data = dynamic_cast<Game::Helpers::GameLevel*>(g.levels->levelData.get());
    ASSERT_NE(data, nullptr);
    for (const auto& c : cases) {
        // Both amounts are set before the level is made, since the rule is applied as the level
        // starts.
        data->startingCash = c.startingCash;
        g.players->cashCount = c.before;
        LevelSpecial* level = g.MakeLevel();
        g.Frames(1);
        EXPECT_EQ(g.players->cashCount, c.after) << c.startingCash << " " << c.before;
        EXPECT_EQ(g.plus->currentLevel.Get(), level);
        // Takes the level away and runs a frame, so that the next case starts without the previous
        // level.
        g.world.Destroy(level->gameObject());
        g.Frames(1);
    }
}

// The wait belongs to the player manager and the tween moves the player, and both outlive the
// level. Destroying the old level's objects therefore cannot explain why they stop; the change of
// level has to cancel them.
TEST_F(LevelSpecialTest, ATimerOfThePreviousLevelNeverFires) {
    LevelSpecial* first = g.MakeLevel();
    g.Frames(1);
    int fired = 0;
    TimeManager::After(*g.players, 0.5f, [&fired] { ++fired; });
    host::Tween bob = host::Tween::MoveY(*g.player, 3, 2);
    g.world.Destroy(first->gameObject());
    g.MakeLevel();
    // One second is twice the 0.5 s wait, so a wait that had survived would have fired by now.
    g.Seconds(1);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(bob.IsActive()) << "every running tween is stopped";
    // Shows that the cancelling is not permanent: the same kind of wait, started after the new
    // level is up, fires exactly once.
    TimeManager::After(*g.players, 0.5f, [&fired] { ++fired; });
    g.Seconds(1);
    EXPECT_EQ(fired, 1) << "waits started in the new level run";
}

// Each value is first moved away from what the reset should produce, so a field that the reset
// skipped would show. No level object is made here; the reset works on the managers and the level
// data alone.
TEST_F(LevelSpecialTest, ResetGamePutsTheManagersBack) {
    g.limits->gymmingLimit = 9;
    g.limits->polygonningLimit = 10;
    g.limits->gymWaitingLimit = 16;
    g.limits->polygonWaitingLimit = 16;
    g.limits->warWaitingLimit = 32;
    host::GameObject& thing = g.world.CreateObject("Thing");
    // The same object goes into all twelve lists, because only their sizes are checked afterwards.
    for (auto* list : {&g.queues->GymQueue, &g.queues->TrainingQueue, &g.queues->WarQueue, &g.line->HeadList,
                       &g.line->BodyList, &g.line->ArmList, &g.line->LegList, &g.line->HeadBodyList,
                       &g.line->HeadBodyArmList, &g.line->HeadBodyArmLegList, &g.line->HeadFinishList,
                       &g.line->HeadLocationList})
        list->push_back(thing.ref());
    g.queues->canAdd = false;
    g.spawns->killedHuman = 5;
    // The maximum is raised first so that 5 lies within the range when the value is set.
    g.spawns->progressBar->SetMaxValue(20);
    g.spawns->progressBar->SetValue(5);
    g.spawns->humanCount->text = "5/20";

    g.plus->ResetGame();
    EXPECT_EQ(g.limits->gymmingLimit, 5);
    EXPECT_EQ(g.limits->polygonningLimit, 5);
    EXPECT_EQ(g.limits->gymWaitingLimit, 8);
    EXPECT_EQ(g.limits->polygonWaitingLimit, 8);
    EXPECT_EQ(g.limits->warWaitingLimit, 8);
    // The same lists as above apart from HeadLocationList, which has to keep its entry and is
    // checked separately below.
    for (auto* list : {&g.queues->GymQueue, &g.queues->TrainingQueue, &g.queues->WarQueue, &g.line->HeadList,
                       &g.line->BodyList, &g.line->ArmList, &g.line->LegList, &g.line->HeadBodyList,
                       &g.line->HeadBodyArmList, &g.line->HeadBodyArmLegList, &g.line->HeadFinishList})
        EXPECT_TRUE(list->empty());
    EXPECT_EQ(g.line->HeadLocationList.size(), 1u) << "slot markers are not per level";
    EXPECT_TRUE(g.queues->canAdd);
    // This comes from the level data given to the level manager in GameWorld's constructor, not
    // from the 20 set above.
    EXPECT_EQ(g.spawns->spawningHumanCount, 8);
    EXPECT_EQ(g.spawns->killedHuman, 0);
    EXPECT_EQ(g.spawns->progressBar->maxValue, 8);
    EXPECT_EQ(g.spawns->progressBar->value, 0);
    EXPECT_EQ(g.spawns->humanCount->text, "0/8");
}

TEST_F(LevelSpecialTest, CounterTextWritesNumbersInShortestForm) {
    EXPECT_EQ(HumanSpawnManager::CounterText(0, 8), "0/8");
    EXPECT_EQ(HumanSpawnManager::CounterText(3, 12), "3/12");
    EXPECT_EQ(HumanSpawnManager::CounterText(2.5f, 8), "2.5/8");
}

// Two queues are filled and adding is blocked beforehand, so the key has to change all three for
// the test to pass.
TEST_F(LevelSpecialTest, KeyCClearsTheRobotQueues) {
    g.MakeLevel();
    g.Frames(1);
    host::GameObject& spot = g.world.CreateObject("1");
    g.queues->GymQueue.push_back(spot.ref());
    g.queues->WarQueue.push_back(spot.ref());
    g.queues->canAdd = false;
    // The press is only queued here; the next frame delivers it.
    g.input.QueueKeyPress("C");
    g.Frames(1);
    EXPECT_TRUE(g.queues->GymQueue.empty());
    EXPECT_TRUE(g.queues->WarQueue.empty());
    EXPECT_TRUE(g.queues->canAdd);
}

TEST_F(LevelSpecialTest, TheFirstTutorialOpensOnlyTheHeadZone) {
    host::BoxCollider* volumes[4] = {};
    g.MakeLevel([&](LevelSpecial& level, host::GameObject& root) {
        level.tutorialLevel = true;
        // Builds one zone object with a trigger volume and remembers the volume under its index: 0
        // head, 1 body, 2 arm, 3 leg.
        auto zone = [&](const char* name, int i) -> host::GameObject& {
            host::GameObject& o = g.world.CreateObject(name, &root);
            volumes[i] = o.AddComponent<host::BoxCollider>();
            volumes[i]->isTrigger = true;
            // Each volume starts in the opposite state to the one expected: head off, the others
            // on. The level must therefore switch all four, and doing nothing would fail every
            // check.
            volumes[i]->SetEnabled(i != 0);
            return o;
        };
        level.headCreatorZone = zone("Head", 0).AddComponent<HeadCreatorAreaActor>();
        level.bodyCreatorZone = zone("Body", 1).AddComponent<BodyCreatorAreaActor>();
        level.armCreateZone = zone("Arm", 2).AddComponent<ArmCreatorAreaActor>();
        level.legCreatorZone = zone("Leg", 3).AddComponent<LegCreatorAreaActor>();
    });
    g.Frames(1);
    EXPECT_TRUE(volumes[0]->enabled());
    EXPECT_FALSE(volumes[1]->enabled());
    EXPECT_FALSE(volumes[2]->enabled());
    EXPECT_FALSE(volumes[3]->enabled());
}

TEST_F(LevelSpecialTest, ThePlayerStartsAtTheLevelsStartPoint) {
    // The player is given some speed first, to show that being placed at the start point also
    // stops it.
    g.rb->SetVelocity({3, 0, 3});
    g.MakeLevel([&](LevelSpecial& level, host::GameObject& root) {
        host::GameObject& start = g.world.CreateObject("PlayerStart", &root);
        start.transform().SetPosition({12, 0, -7});
        start.transform().SetRotation(host::Quat::Euler(0, 90, 0));
        level.playerStart = start.ref();
    });
    g.Frames(1);
    EXPECT_NEAR(host::Distance(g.player->transform().position(), {12, 0, -7}), 0, 0.05f);
    EXPECT_NEAR(g.player->transform().eulerAngles().y, 90, 0.01f);
    // The limit is not zero because physics may already have acted on the player within the frame;
    // the starting speed was about 4.2.
    EXPECT_LT(g.rb->velocity().magnitude(), 0.5f);
    // Without a start point the player keeps its place.
    g.world.Destroy(*g.world.Find("Level"));
    g.Frames(1);
    // This level leaves playerStart unset, so x must still be 12 from the first level and not
    // return to 0.
    g.MakeLevel();
    g.Frames(2);
    EXPECT_NEAR(g.player->transform().position().x, 12, 0.05f);
}

// The returned text begins with the path passed in, followed by what is wrong. The check works
// directly on the objects, so no frame needs to run.
TEST_F(LevelSpecialTest, BrokenLevelsAreNamedWithTheirField) {
    host::GameObject& bare = g.world.CreateObject("Bare");
    EXPECT_EQ(PlayerManager::LevelProblem(bare, "templates/levels/Bare.json"),
              "templates/levels/Bare.json: the level has no LevelSpecial (GameManagerPlus.currentLevel stays "
              "unset)");
    LevelSpecial* level = g.MakeLevel();
    // MakeLevel has already supplied a pool holder, so it is taken away again to produce the
    // fault.
    level->poolHolder = nullptr;
    EXPECT_EQ(PlayerManager::LevelProblem(level->gameObject(), "templates/levels/NoPool.json"),
              "templates/levels/NoPool.json: LevelSpecial.poolHolder is not set");
    level->poolHolder = g.world.CreateObject("Pool").AddComponent<PoolHolder>();
    EXPECT_EQ(PlayerManager::LevelProblem(level->gameObject(), "x"), "");
}

// The two movements act on different objects: the pop-in scales the holder, and the bob moves the
// arrow inside it. The final size depends on whether this is the first showing: 1 the first time
// even for a big arrow, then 2.3 for a big one and 1 for a small one.
TEST(TutorialArrowTest, PopsInToItsSizeAndBobs) {
    GameWorld g;
    host::GameObject& holder = g.world.CreateObject("Holder");
    holder.transform().SetLocalScale({1, 1, 1});
    host::GameObject& arrowObject = g.world.CreateObject("Arrow", &holder);
    TutorialArrow* arrow = nullptr;
    {
        // The inner block ends the batch, so the arrow is enabled only after its size, height and
        // duration have been set.
        host::World::InitBatch batch(g.world);
        arrow = arrowObject.AddComponent<TutorialArrow>();
        arrow->bigArrow = true;
        arrow->moveY = 2;
        arrow->duration = 0.5f;
    }
    EXPECT_EQ(holder.transform().localScale(), host::Vec3::zero())
        << "enabling starts the pop-in from nothing";
    // With a height of 2 and 0.5 s each way, the arrow is at the top after 0.5 s and about
    // half-way back, near y = 1, after 0.75 s.
    g.Seconds(0.75f);
    EXPECT_NEAR(holder.transform().localScale().x, 1, 1e-3f) << "on first appearance the begin's 1 wins";
    EXPECT_NEAR(arrowObject.transform().localPosition().y, 1, 0.3f) << "half-way down again";
    // Switching off and on repeats the enabling step without a first begin, which is why the size
    // now comes out differently.
    arrowObject.SetActive(false);
    arrowObject.SetActive(true);
    g.Seconds(0.6f);
    EXPECT_NEAR(holder.transform().localScale().x, 2.3f, 1e-3f) << "a big arrow re-shown";
    arrow->bigArrow = false;
    arrowObject.SetActive(false);
    arrowObject.SetActive(true);
    g.Seconds(0.6f);
    EXPECT_NEAR(holder.transform().localScale().x, 1, 1e-3f) << "a small one";
}

}  // namespace
}  // namespace playertest
