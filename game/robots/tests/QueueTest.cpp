// The queues' free-spot lists, the go-to events and the purges of destroyed robots.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/common/CustomManagerEvents.h"
#include "game/robots/QueueSpot.h"
#include "game/robots/WarActor.h"
#include "game/robots/tests/RobotWorld.h"

namespace robottest {
namespace {

using Names = std::vector<std::string>;

// Parsing must use up the whole name, so a number with anything before or after it is an error and
// not a partial result.
TEST(QueueSpotNumber, TheWholeNameIsTheNumber) {
    struct Case {
        const char* name;
        bool valid;
        int number;
    };
    // Zero and negative numbers are accepted. The rejected names cover empty text, a trailing
    // letter, no digits, a leading space and a value above 2147483647, the largest 32-bit integer.
    for (const Case& c : {Case{"1", true, 1}, Case{"12", true, 12}, Case{"0", true, 0}, Case{"-3", true, -3},
                          Case{"", false, 0}, Case{"1a", false, 0}, Case{"Spot", false, 0},
                          Case{" 2", false, 0}, Case{"99999999999", false, 0}}) {
        if (!c.valid)
            EXPECT_THROW(QueueSpot::ParseNumber(c.name), std::runtime_error) << c.name;
        else
            EXPECT_EQ(QueueSpot::ParseNumber(c.name), c.number) << c.name;
    }
}

// Follows the free list through a full cycle: all spots listed, two taken, one given back.
TEST(QueueSpots, FreeSpotsListThemselvesInNumberOrderAndClaimedOnesLeave) {
    RobotWorld w;
    w.Frames(2);
    EXPECT_EQ(RobotWorld::Names(w.queues->GymQueue), (Names{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(w.queues->WarQueue.size(), 8u);
    // A full list of eight turns fisrtAdd off: a returning spot goes to the front.
    EXPECT_FALSE(w.gymSpots[0]->GetComponent<GymQueActor>()->fisrtAdd);

    // Clearing isEmpty by hand stands for a claim. Indexes 0 and 4 are spots 1 and 5, and both
    // must be off the list one frame later.
    w.gymSpots[0]->GetComponent<GymQueActor>()->isEmpty = false;
    w.gymSpots[4]->GetComponent<GymQueActor>()->isEmpty = false;
    w.Frames(1);
    EXPECT_EQ(RobotWorld::Names(w.queues->GymQueue), (Names{"2", "3", "4", "6", "7", "8"}));
    // A freed spot with the lowest number is entry 0 again on the next frame.
    w.gymSpots[0]->GetComponent<GymQueActor>()->isEmpty = true;
    w.Frames(1);
    EXPECT_EQ(w.queues->GymQueue.front()->name(), "1");
}

// Separates the two conditions: canAdd decides whether spots list themselves at all, and the
// running game decides whether the list is sorted.
TEST(QueueSpots, SpotsWaitForCanAddAndSortOnlyWhileTheGameRuns) {
    RobotWorld w;
    w.Frames(1);
    w.queues->canAdd = false;
    w.game->started = false;
    // The lists were filled in the first frame, so they are emptied by hand to show that nothing
    // refills them while canAdd is off.
    w.queues->GymQueue.clear();
    w.queues->WarQueue.clear();
    w.Frames(2);
    EXPECT_TRUE(w.queues->GymQueue.empty());
    EXPECT_TRUE(w.queues->WarQueue.empty());
    w.queues->canAdd = true;
    // Spot 1 is renamed 20. In the first frame only spot 8 saw its list hold eight, so it alone
    // returns to the front; the list is unsorted before the game starts, by number once it runs.
    w.gymSpots[0]->SetName("20");
    w.gymSpots[0]->GetComponent<GymQueActor>()->SetNameNumber();
    w.Frames(1);
    // The first seven spots append themselves in turn, giving 20, 2, 3, 4, 5, 6, 7, and then spot
    // 8 puts itself in front.
    EXPECT_EQ(RobotWorld::Names(w.queues->GymQueue), (Names{"8", "20", "2", "3", "4", "5", "6", "7"}));
    w.game->started = true;
    w.Frames(1);
    // The order is numeric: sorted as text, 20 would come before 3.
    EXPECT_EQ(RobotWorld::Names(w.queues->GymQueue), (Names{"2", "3", "4", "5", "6", "7", "8", "20"}));
    // Two spots of the same number keep their order.
    w.gymSpots[2]->SetName("2");
    w.gymSpots[2]->GetComponent<GymQueActor>()->SetNameNumber();
    w.Frames(1);
    ASSERT_GE(w.queues->GymQueue.size(), 2u);
    // Both entries are now named 2, so the refs are compared to tell the original spot 2 from the
    // renamed spot 3.
    EXPECT_EQ(w.queues->GymQueue[0], w.gymSpots[1]->ref());
    EXPECT_EQ(w.queues->GymQueue[1], w.gymSpots[2]->ref());
}

TEST(QueueSpots, WarSpotsSkipTheirUpkeepOnceTheGameIsOverAndFinishLevelEmptiesTheList) {
    RobotWorld w;
    w.Frames(1);
    ASSERT_EQ(w.queues->WarQueue.size(), 8u);
    // Empties the list while the spots themselves stay free, so only the game-over flag keeps them
    // from listing themselves again.
    w.queues->SetQueue({});
    w.game->over = true;
    w.Frames(2);
    EXPECT_TRUE(w.queues->WarQueue.empty());
    w.game->over = false;
    w.Frames(1);
    // All eight return in a single frame, which shows that the flag alone held them back.
    EXPECT_EQ(w.queues->WarQueue.size(), 8u);
}

// Checks each record that a release to the gym has to change together: old spot, destination,
// claimed position, both robot lists and the state.
TEST(GoToEvents, GymSendsTheRobotToAFreePositionAndFreesItsSpot) {
    RobotWorld w;
    w.Frames(2);
    RobotActor& robot = w.MakeRobot({19, 0, 2.5f});
    w.robots->robotQueueGymList.push_back(robot.gameObject().ref());
    w.Frames(1);
    RobotWorld::Touch(robot, *w.gymSpots[0]);
    // Marked as taken by hand, so that the true expected after the event can only come from the
    // release.
    w.gymSpots[0]->GetComponent<GymQueActor>()->isEmpty = false;
    w.queueBus->Send(CustomManagerEvents::OnGoToGym, robot.gameObject().ref());
    // No frame runs between the event and these checks, so the handler must have done all its work
    // within Send.
    EXPECT_TRUE(w.gymSpots[0]->GetComponent<GymQueActor>()->isEmpty);
    const host::GameObject* target = robot.setter->target.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->GetComponent<GymPosActor>()->isEmpty);
    EXPECT_TRUE(w.robots->robotQueueGymList.empty());
    EXPECT_EQ(w.gym->GymList, (std::vector<host::Ref<host::GameObject>>{robot.gameObject().ref()}));
    EXPECT_EQ(robot.robotState, RobotState::Gym);
    w.Frames(1);
    // One claim leaves four free positions here; two claims leave three in the two-release test
    // further down.
    EXPECT_EQ(w.gym->GymPosList.size(), 4u) << "the claimed position leaves the free list";
}

TEST(GoToEvents, GymWithNoFreePositionLeavesTheRobotOnItsSpot) {
    // The empty list builds a world without gym positions, so the release has nowhere to send the
    // robot.
    RobotWorld w(8, {});
    w.Frames(2);
    RobotActor& robot = w.MakeRobot({19, 0, 2.5f});
    w.robots->robotQueueGymList.push_back(robot.gameObject().ref());
    RobotWorld::Touch(robot, *w.gymSpots[0]);
    w.gymSpots[0]->GetComponent<GymQueActor>()->isEmpty = false;
    w.queueBus->Send(CustomManagerEvents::OnGoToGym, robot.gameObject().ref());
    // The spot, the queue entry and the state must all stay as they were; freeing the spot alone
    // would let another robot be sent to where this one still stands.
    EXPECT_FALSE(w.gymSpots[0]->GetComponent<GymQueActor>()->isEmpty);
    EXPECT_EQ(w.robots->robotQueueGymList.size(), 1u);
    EXPECT_EQ(robot.robotState, RobotState::GymQueue);
}

TEST(GoToEvents, PolygonTakesTheLowestNumberedFreeShootingPosition) {
    RobotWorld w;
    // Taken before the first frame, so the lowest free position is the second one, index 1.
    w.shootingSpots[0]->GetComponent<TrainingPosActor>()->isEmpty = false;
    w.Frames(2);
    RobotActor& robot = w.MakeRobot({19, 0, 32.5f});
    w.robots->robotQueuePolygonList.push_back(robot.gameObject().ref());
    RobotWorld::Touch(robot, *w.polygonSpots[0]);
    w.queueBus->Send(CustomManagerEvents::OnGoToPolygon, robot.gameObject().ref());
    EXPECT_EQ(robot.setter->target, w.shootingSpots[1]->ref());
    EXPECT_FALSE(w.shootingSpots[1]->GetComponent<TrainingPosActor>()->isEmpty);
    EXPECT_TRUE(w.robots->robotQueuePolygonList.empty());
    EXPECT_EQ(w.training->TrainingList.size(), 1u);
    EXPECT_EQ(robot.robotState, RobotState::Polygon);
}

// Two releases in one frame (the player's and the helper's press) send their robots to two
// different places: a claimed position leaves its free list at once.
TEST(GoToEvents, TwoReleasesInOneFrameClaimTwoPositions) {
    // Each station gets a fresh world, so the claims of the gym round cannot affect the polygon
    // round.
    for (bool gym : {true, false}) {
        SCOPED_TRACE(gym ? "gym" : "polygon");
        RobotWorld w;
        w.Frames(2);
        std::vector<RobotActor*> pair;
        for (int i = 0; i < 2; ++i) {
            host::GameObject& spot =
                gym ? *w.gymSpots[static_cast<size_t>(i)] : *w.polygonSpots[static_cast<size_t>(i)];
            RobotActor& robot = w.MakeRobot(spot.transform().position());
            (gym ? w.robots->robotQueueGymList : w.robots->robotQueuePolygonList)
                .push_back(robot.gameObject().ref());
            RobotWorld::Touch(robot, spot);
            pair.push_back(&robot);
        }
        // Both events go out with no frame between them. If a claimed position left the list only
        // at its next upkeep, the second robot would be given the same one.
        for (RobotActor* r : pair)
            w.queueBus->Send(gym ? CustomManagerEvents::OnGoToGym : CustomManagerEvents::OnGoToPolygon,
                             r->gameObject().ref());
        ASSERT_NE(pair[0]->setter->target, nullptr);
        ASSERT_NE(pair[1]->setter->target, nullptr);
        EXPECT_NE(pair[0]->setter->target, pair[1]->setter->target);
        EXPECT_EQ((gym ? w.gym->GymPosList : w.training->TrainingPosList).size(), 3u);
        // For the gym it is enough that the two places differ; the polygon must also hand them out
        // in ascending order.
        if (!gym) {
            EXPECT_EQ(pair[0]->setter->target, w.shootingSpots[0]->ref());
            EXPECT_EQ(pair[1]->setter->target, w.shootingSpots[1]->ref());
        }
    }
}

// One event releases the whole war queue, but only those robots that have arrived.
TEST(GoToEvents, WarSendsEveryReadyRobotAndLeavesTheWalkingOnesQueued) {
    RobotWorld w;
    w.Frames(2);
    std::vector<RobotActor*> queued;
    host::GameObject& area = w.Point("WarQueArea", {}, w.level);
    area.SetTag("WarQue");
    for (int i = 0; i < 3; ++i) {
        // The robots are placed 3.4 apart along x, at 57.4, 60.8 and 64.2.
        RobotActor& r = w.MakeRobot({54 + 3.4f * (i + 1), 0, 40});
        w.robots->robotQueueWarList.push_back(r.gameObject().ref());
        queued.push_back(&r);
    }
    // The first and the third stand on their spots; the second is still walking.
    for (int i : {0, 2}) {
        // Arrival here means touching the own spot and then entering the area tagged WarQue; the
        // second robot does neither.
        RobotWorld::Touch(*queued[i], *w.warSpots[i]);
        queued[i]->OnZoneEnter(*RobotWorld::Volume(area));
        w.warSpots[i]->GetComponent<WarQueActor>()->isEmpty = false;
    }
    w.Frames(1);
    // The event names the second robot, the one still walking. It stays queued while the other two
    // leave, so readiness decides who goes and not the robot passed along.
    w.queueBus->Send(CustomManagerEvents::OnGoToWar, queued[1]->gameObject().ref());
    EXPECT_EQ(w.robots->robotQueueWarList,
              (std::vector<host::Ref<host::GameObject>>{queued[1]->gameObject().ref()}));
    EXPECT_EQ(w.war->WarList.size(), 2u);
    for (int i : {0, 2}) {
        EXPECT_NE(queued[i]->GetComponent<WarActor>(), nullptr);
        EXPECT_TRUE(w.warSpots[i]->GetComponent<WarQueActor>()->isEmpty);
        EXPECT_EQ(queued[i]->robotState, RobotState::WarQueue) << "War is never assigned";
    }
    EXPECT_EQ(queued[1]->GetComponent<WarActor>(), nullptr);
}

// Puts one robot into each of six lists, destroys them all and expects every list to drop its
// entry without being told.
TEST(Purges, RobotsDestroyedWithALevelNoLongerCountAnywhere) {
    RobotWorld w;
    w.Frames(1);
    auto make = [&w](std::vector<host::Ref<host::GameObject>>& list) {
        RobotActor& r = w.MakeRobot({0, 0, 0});
        list.push_back(r.gameObject().ref());
        return r.gameObject().ref();
    };
    std::vector<host::Ref<host::GameObject>> made = {
        make(w.robots->robotQueueGymList), make(w.robots->robotQueuePolygonList),
        make(w.robots->robotQueueWarList), make(w.gym->GymList),
        make(w.training->TrainingList),    make(w.war->WarList)};
    w.Frames(1);
    // The test never adds to activeRobots itself; after one frame all six robots are in it.
    EXPECT_EQ(w.robots->activeRobots.size(), 6u);
    // Destroyed directly through the world, with no event sent, so only the managers' own pruning
    // can clear the lists.
    for (auto& r : made) w.world.Destroy(*r.Get());
    w.Frames(2);
    EXPECT_TRUE(w.robots->robotQueueGymList.empty());
    EXPECT_TRUE(w.robots->robotQueuePolygonList.empty());
    EXPECT_TRUE(w.robots->robotQueueWarList.empty());
    EXPECT_TRUE(w.robots->activeRobots.empty());
    EXPECT_TRUE(w.gym->GymList.empty());
    EXPECT_TRUE(w.training->TrainingList.empty());
    EXPECT_TRUE(w.war->WarList.empty());
}

// Covers both sides of the size check in TrainingManager::MB_Tick, which prunes the position list
// only above five entries; the gym's list is held to the same limit.
TEST(Purges, FreePositionListsKeepDestroyedEntriesWhileShort) {
    for (int count : {5, 6}) {
        RobotWorld w(8, std::vector<std::string>(static_cast<size_t>(count), "Dumbell"), count);
        w.Frames(1);
        w.world.Destroy(*w.gymPositions[0]);
        w.world.Destroy(*w.shootingSpots[0]);
        w.Frames(2);
        // Both rounds end at five. With 5 positions the check 5 > 5 fails and the dead entry
        // stays; with 6 it is pruned, leaving 6 - 1 = 5.
        const size_t expected = count > 5 ? static_cast<size_t>(count - 1) : static_cast<size_t>(count);
        EXPECT_EQ(w.gym->GymPosList.size(), expected) << count;
        EXPECT_EQ(w.training->TrainingPosList.size(), expected) << count;
        if (count == 5) {
            // The kept entry must be last, or the search for the lowest free position would meet a
            // dead one first.
            EXPECT_EQ(w.training->TrainingPosList.back(), nullptr) << "gone entries sort last";
        }
    }
}

TEST(ShootingPositions, NumberedAfterTheirTenCharacterPrefixAndSortedByNumber) {
    // Built with no shooting positions of its own, so the list holds only the three added below.
    RobotWorld w(8, {}, 0);
    host::GameObject& range = *w.level;
    auto add = [&](const std::string& name) {
        host::GameObject& p = w.Point(name, {}, &range);
        p.AddComponent<TrainingPosActor>();
        return &p;
    };
    // Both prefixes, ShootSpot_ and Position__, are ten characters long, so the numbers read are
    // 12, 2 and 7. They are added out of order on purpose: the expected 2, 7, 12 follows neither
    // the order of adding nor the alphabet.
    add("ShootSpot_12");
    add("ShootSpot_2");
    add("Position__7");
    w.Frames(2);
    EXPECT_EQ(RobotWorld::Names(w.training->TrainingPosList),
              (Names{"ShootSpot_2", "Position__7", "ShootSpot_12"}));
}

}  // namespace
}  // namespace robottest
