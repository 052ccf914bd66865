/*
 * Checks how the two queue upgrades renumber their waiting spots when an event arrives on the
 * level manager's bus. The war queue works in stages: its flags change during the send, the
 * waiting limit after 0.1 s and the spot numbers after 0.4 s, so its tests step time in small
 * amounts and read between the stages. The polygon queue has its new numbers as soon as the send
 * returns. In both, a spot ends up with the name of the reference object that stands at its
 * position, and the layouts built here are chosen to make that visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/tests/GameTestWorld.h"
#include "game/robots/TrainingQueActor.h"
#include "game/robots/WarQueActor.h"
#include "game/upgrades/PolygonQueueUpgrade.h"
#include "game/upgrades/WarQueUpgrade.h"
#include "game/upgrades/tests/UpgradeWorld.h"

namespace upgradetest {
namespace {

using Refs = std::vector<host::Ref<host::GameObject>>;

// Publishes the queue upgrade events on the level manager's bus.
using Publisher = gametest::Pusher<Vantoro::Managers::LevelManager>;

// A war queue of four rows of two spots: the rows' numbers swap as the scene's do, so that the
// queue's front moves to the newest row at level 2 and the back rows swap at level 3.
class QueueUpgradeTest : public ::testing::Test {
protected:
    QueueUpgradeTest() {
        // Held until the constructor returns, so the sections, rows and references are all created
        // and wired inside one batch.
        host::World::InitBatch batch(w.g.world);
        publisher = w.g.Add<Publisher>("Publisher");
        host::GameObject& root = w.level->gameObject();
        host::GameObject& queue = w.g.world.CreateObject("WarQueue", &root);
        // The scale of {2, 1, 3} is the size a section must return to after it pops; the tests
        // look for the 3 in z.
        auto section = [&](const char* name, float z, bool active) {
            host::GameObject& s = w.g.world.CreateObject(name, &queue);
            s.transform().SetLocalPosition({0, 0, z});
            s.transform().SetLocalScale({2, 1, 3});
            s.SetActive(active);
            return s.ref();
        };
        war = queue.AddComponent<WarQueUpgrade>();
        war->lv1Obj = section("SectionLv1", 17, true);
        war->lv2Obj = section("SectionLv2", 13, false);
        war->lv3Obj = section("SectionLv3", 15, false);
        // These two mark where the first two sections stand at level 3: the first moves from z 17
        // to 25, the second from z 13 to 21.
        war->upgradedPos1 = section("SectionLv1Upgraded", 25, true);
        war->upgradedPos2 = section("SectionLv2Upgraded", 21, true);
        // Runs on through all four calls of `row`, so the calls must keep their order for the
        // spots to be named 1 to 8.
        int number = 1;
        auto row = [&](Refs& spots, float z) {
            for (int i = 0; i < 2; ++i) {
                host::GameObject& s = w.g.world.CreateObject(std::to_string(number++), &queue);
                s.transform().SetPosition({54.0f + 3 * i, 0, z});
                // nameNumber is not set here; the tests expect it to agree with the object's name
                // from the start.
                s.AddComponent<WarQueActor>();
                spots.push_back(s.ref());
            }
        };
        // The references reuse the names 1 to 8, so each pair gets a parent of its own, apart from
        // the spots. They carry no WarQueActor.
        auto refs = [&](Refs& list, const char* parent, float z, int first) {
            host::GameObject& p = w.g.world.CreateObject(parent, &queue);
            for (int i = 0; i < 2; ++i) {
                host::GameObject& r = w.g.world.CreateObject(std::to_string(first + i), &p);
                r.transform().SetPosition({54.0f + 3 * i, 0, z});
                list.push_back(r.ref());
            }
        };
        row(war->setOnePos, 17);    // 1, 2
        row(war->setTwoPos, 13);    // 3, 4
        row(war->setThreePos, 25);  // 5, 6
        row(war->setFourPos, 21);   // 7, 8
        // The z values are crossed against the rows above. The row at z 17 is named 1, 2 while the
        // reference at z 17 is named 3, 4, so after the first step that row reads 3, 4 and the row
        // at z 13 reads 1, 2. Rows three and four are crossed in the same way at z 25 and 21.
        refs(war->getOnePos, "One", 13, 1);
        refs(war->getTwoPos, "Two", 17, 3);
        refs(war->getThreePos, "Three", 21, 5);
        refs(war->getFourPos, "Four", 25, 7);
    }
    void Publish(const char* event) { publisher->Send(event); }
    // Works only on the set lists, since it dereferences the WarQueActor of each object; use Names
    // for the get lists.
    static std::vector<int> Numbers(const Refs& spots) {
        std::vector<int> out;
        for (const auto& s : spots) out.push_back(s->GetComponent<WarQueActor>()->nameNumber);
        return out;
    }
    static std::vector<std::string> Names(const Refs& spots) {
        std::vector<std::string> out;
        for (const auto& s : spots) out.push_back(s->name());
        return out;
    }

    UpgradeWorld w;
    Publisher* publisher = nullptr;
    WarQueUpgrade* war = nullptr;
};

TEST_F(QueueUpgradeTest, BeginRecordsTheFirstStageAndTheSections) {
    // One frame lets the upgrade begin and write its first stage into the shared queue manager.
    w.g.Frames(1);
    EXPECT_TRUE(w.g.queues->lv1);
    EXPECT_FALSE(w.g.queues->lv2);
    EXPECT_FALSE(w.g.queues->lv3);
    EXPECT_EQ(w.g.queues->levelOneGround, war->lv1Obj);
    EXPECT_EQ(w.g.queues->levelTwoGround, war->lv2Obj);
    EXPECT_EQ(w.g.queues->levelThreeGround, war->lv3Obj);
}

TEST_F(QueueUpgradeTest, TheFirstStepShowsTheSecondSectionRaisesTheLimitAndRenumbers) {
    w.g.Frames(1);
    // No time passes between this and the flag checks, so the flags must change while the event is
    // being sent.
    Publish(CustomManagerEvents::GetUpgrade);
    EXPECT_FALSE(w.g.queues->lv1);
    EXPECT_TRUE(w.g.queues->lv2);
    EXPECT_FALSE(w.g.queues->lv3);
    // The waits add up from the event: 0.05 s is before the limit's change, 0.15 s after it, and
    // 0.45 s after the renumbering.
    w.g.Seconds(0.05f);
    EXPECT_EQ(w.g.limits->warWaitingLimit, 8) << "not before 0.1 s";
    w.g.Seconds(0.1f);
    EXPECT_EQ(w.g.limits->warWaitingLimit, 16);
    EXPECT_EQ(Numbers(war->setOnePos), (std::vector<int>{1, 2})) << "not before 0.4 s";
    w.g.Seconds(0.3f);
    EXPECT_EQ(Numbers(war->setOnePos), (std::vector<int>{3, 4}));
    EXPECT_EQ(Numbers(war->setTwoPos), (std::vector<int>{1, 2})) << "the new row is the queue's front";
    EXPECT_EQ(Names(war->setTwoPos), (std::vector<std::string>{"1", "2"}));
    // The spots keep their places and only names and numbers move: the second spot of this row is
    // still at x 54 + 3 = 57.
    EXPECT_FLOAT_EQ(war->setTwoPos[1]->transform().position().x, 57);
    EXPECT_FLOAT_EQ(war->setTwoPos[1]->transform().position().z, 13);
    EXPECT_EQ(Names(war->getOnePos), (std::vector<std::string>{"3", "4"})) << "the references follow";
    EXPECT_EQ(Names(war->getTwoPos), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(war->lv2Obj->activeSelf());
    EXPECT_FALSE(war->lv3Obj->activeSelf());
    const host::Vec3 one = war->lv1Obj->transform().localScale();
    const host::Vec3 two = war->lv2Obj->transform().localScale();
    EXPECT_NEAR(one.z, 3, 1e-3f) << "the first section pops back to its size";
    EXPECT_NEAR(two.z, 3, 1e-3f);
}

TEST_F(QueueUpgradeTest, TheSecondStepShowsTheThirdSectionMovesTheOthersAndRaisesTheLimitTo32) {
    w.g.Frames(1);
    Publish(CustomManagerEvents::GetUpgrade);
    // Lets the first step finish, its renumbering at 0.4 s included, before the second one starts.
    w.g.Seconds(0.6f);
    Publish(CustomManagerEvents::GetUpgrade);
    EXPECT_TRUE(w.g.queues->lv3);
    EXPECT_FALSE(w.g.queues->lv2);
    EXPECT_FALSE(w.g.queues->lv1);
    w.g.Seconds(0.15f);
    EXPECT_EQ(w.g.limits->warWaitingLimit, 32);
    EXPECT_TRUE(war->lv3Obj->activeSelf());
    // The tolerance is wide because only 0.15 s have passed since the event and the section may
    // still be settling into its size.
    EXPECT_NEAR(war->lv3Obj->transform().localScale().z, 3, 0.2f);
    w.g.Seconds(0.3f);
    EXPECT_NEAR(war->lv1Obj->transform().localPosition().z, 25, 1e-3f);
    EXPECT_NEAR(war->lv2Obj->transform().localPosition().z, 21, 1e-3f);
    // This row stands at z 25, where the reference pair is named 7, 8; the row at z 21 gets 5, 6.
    EXPECT_EQ(Numbers(war->setThreePos), (std::vector<int>{7, 8}));
    EXPECT_EQ(Numbers(war->setFourPos), (std::vector<int>{5, 6}));
    EXPECT_EQ(Numbers(war->setOnePos), (std::vector<int>{3, 4})) << "the first two rows stay";
    EXPECT_EQ(Numbers(war->setTwoPos), (std::vector<int>{1, 2}));

    // A third step changes nothing.
    w.g.limits->warWaitingLimit = 20;
    // 20 is a limit that neither step sets, so any write by a third step would show.
    Publish(CustomManagerEvents::GetUpgrade);
    w.g.Seconds(0.6f);
    EXPECT_EQ(w.g.limits->warWaitingLimit, 20);
    EXPECT_EQ(Numbers(war->setThreePos), (std::vector<int>{7, 8}));
    EXPECT_TRUE(w.g.queues->lv3);
}

TEST_F(QueueUpgradeTest, TheWarQueueFollowsTheAttackFieldPad) {
    w.g.Frames(1);
    w.g.players->cashCount = 5000;
    // 50 owed is a single step, which lands within the 0.12 s of standing. The event then comes
    // from the paid pad and not from this test's publisher.
    w.fieldZone->wantedCash = 50;
    w.Stand(*w.fieldZone, 0.12f);
    w.g.Seconds(1.2f);
    EXPECT_EQ(w.g.limits->warWaitingLimit, 16);
    EXPECT_TRUE(war->lv2Obj->activeSelf());
}

TEST(PolygonQueueUpgradeTest, TwoPublicationsLeaveTheSpotsWhereOneDoes) {
    UpgradeWorld w;
    Publisher* publisher = nullptr;
    PolygonQueueUpgrade* polygon = nullptr;
    {
        // The block closes the batch before the first frame runs below.
        host::World::InitBatch batch(w.g.world);
        publisher = w.g.Add<Publisher>("Publisher");
        host::GameObject& queue = w.g.world.CreateObject("PolygonQueue", &w.level->gameObject());
        polygon = queue.AddComponent<PolygonQueueUpgrade>();
        // `actor` tells the two kinds apart: spots carry the TrainingQueActor that `numbers`
        // dereferences, references are plain objects with a name and a position.
        auto spot = [&](Refs& list, const std::string& name, float x, float z, bool actor) {
            host::GameObject& s = w.g.world.CreateObject(name, &queue);
            s.transform().SetPosition({x, 0, z});
            if (actor) s.AddComponent<TrainingQueActor>();
            list.push_back(s.ref());
        };
        spot(polygon->setOnePos, "1", 19, 32, true);
        spot(polygon->setOnePos, "2", 19, 34.5f, true);
        spot(polygon->setTwoPos, "3", 21.5f, 32, true);
        spot(polygon->setTwoPos, "4", 21.5f, 34.5f, true);
        // The spots count down each column, the references across both. The spot "2" at (19, 34.5)
        // shares its place with the reference "3", so the first column becomes 1, 3 and the second
        // 2, 4.
        spot(polygon->getOnePos, "2", 21.5f, 32, false);
        spot(polygon->getOnePos, "4", 21.5f, 34.5f, false);
        spot(polygon->getTwoPos, "1", 19, 32, false);
        spot(polygon->getTwoPos, "3", 19, 34.5f, false);
    }
    w.g.Frames(1);
    auto numbers = [&] {
        std::vector<int> out;
        for (const Refs* list : {&polygon->setOnePos, &polygon->setTwoPos})
            for (const auto& s : *list) out.push_back(s->GetComponent<TrainingQueActor>()->nameNumber);
        return out;
    };
    publisher->Send(CustomManagerEvents::GetUpgradeToPolygonQueue);
    const std::vector<int> once = numbers();
    EXPECT_EQ(once, (std::vector<int>{1, 3, 2, 4})) << "numbered across both columns";
    EXPECT_FLOAT_EQ(polygon->setTwoPos[0]->transform().position().x, 21.5f);
    // The war queue's references are renamed along with its spots, these are not. A second event
    // therefore gives the same numbers again, where swapped references would turn them back.
    publisher->Send(CustomManagerEvents::GetUpgradeToPolygonQueue);
    EXPECT_EQ(numbers(), once);
    EXPECT_EQ(polygon->getOnePos[0]->name(), "2") << "the references do not change";
}

}  // namespace
}  // namespace upgradetest
