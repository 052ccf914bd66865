// A robot's side of the road: the spawn walk, the contact rules, the exercise routines with the
// gym exit, the shooting-range volley and the departure, and the per-frame animation rules.
#include <gtest/gtest.h>

#include <set>

#include "game/common/CustomManagerEvents.h"
#include "game/robots/WarActor.h"
#include "game/robots/tests/RobotWorld.h"
#include "host/core/Log.h"
#include "host/physics/CharacterJoint.h"

namespace robottest {
namespace {

// Null stands for both no robot and more than one, so a caller's null check also fails when an
// event spawns a duplicate.
RobotActor* OnlyRobot(RobotWorld& w) {
    auto found = w.world.FindObjectsOfType<RobotActor>();
    return found.size() == 1 ? found[0] : nullptr;
}

// The spawn walk is sampled at three moments: right after the event with no frame in between, at
// 0.25 s while the robot is walking, and at 1.3 s when it has arrived. The queue count is due at
// the first of these, the gym target only at the last.
TEST(RobotSpawn, EachEventMakesOneRobotThatWalksOutAndHeadsForTheFirstGymSpot) {
    RobotWorld w;
    w.Frames(2);
    w.lineBus->Send(CustomManagerEvents::OnRobotCreate);
    RobotActor* robot = OnlyRobot(w);
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot->transform().parent(), &w.level->transform());
    EXPECT_EQ(w.robots->robotQueueGymList.size(), 1u) << "counted as waiting at once";
    EXPECT_EQ(robot->transform().rotation(), host::Quat::identity());
    w.Seconds(0.25f);
    // RobotWorld puts the walk's start at {0, 0, 5} and its end at {5, 0, 5}, so the way out runs
    // along +x, which is a yaw of 90. The robot is made with the identity rotation and must have
    // turned by now.
    EXPECT_NEAR(robot->transform().eulerAngles().y, 90, 0.5f);
    EXPECT_TRUE(robot->animator->GetBool("robotwalk"));
    // No destination may be set during the walk, as the claim of a gym spot belongs to its end.
    EXPECT_EQ(robot->setter->target, nullptr);
    // Together with the 0.25 s above this makes 1.3 s, by which time the walk must be over.
    w.Seconds(1.05f);
    EXPECT_LT(host::Distance(robot->transform().position(), {5, 0, 5}), 0.01f);
    EXPECT_FALSE(robot->animator->GetBool("robotwalk"));
    EXPECT_EQ(robot->setter->target, w.gymSpots[0]->ref());
    EXPECT_FALSE(w.gymSpots[0]->GetComponent<GymQueActor>()->isEmpty);
    EXPECT_EQ(robot->robotState, RobotState::GymQueue);
}

// No frame runs between the two sends, so the second robot exists before the first has claimed
// anything. Both walks then end together, and the claims must still differ.
TEST(RobotSpawn, TwoEventsInOneFrameSendTheTwoRobotsToDifferentSpots) {
    RobotWorld w;
    w.Frames(2);
    w.lineBus->Send(CustomManagerEvents::OnRobotCreate);
    w.lineBus->Send(CustomManagerEvents::OnRobotCreate);
    w.Seconds(1.3f);
    auto made = w.world.FindObjectsOfType<RobotActor>();
    ASSERT_EQ(made.size(), 2u);
    std::set<host::GameObject*> targets;
    for (RobotActor* r : made) targets.insert(r->setter->target.Get());
    // A set drops duplicates and ignores order: two robots sent to one spot would leave a single
    // element, while it doesn't matter which robot took which spot.
    EXPECT_EQ(targets, (std::set<host::GameObject*>{w.gymSpots[0], w.gymSpots[1]}));
    EXPECT_EQ(w.robots->robotQueueGymList.size(), 2u);
}

// Robots that finish in the same frame (two exercises, two volleys) each claim a spot of their
// own: a claimed spot leaves its free list at once, not at its next upkeep.
TEST(Claims, TwoRobotsLeavingInOneFrameTakeTwoSpots) {
    struct Case {
        const char* name;
        bool gym;  // gym exit to the polygon queue, else departure to the war queue
    };
    for (const Case& c : {Case{"gym exits", true}, Case{"departures", false}}) {
        SCOPED_TRACE(c.name);
        // Two positions of one kind, because the exercises differ in length (Dumbell exits at 3.0
        // s, Boxing at 3.6 s) and a mixed pair would not leave in the same frame.
        RobotWorld w(8, {"Dumbell", "Dumbell"});
        w.Frames(2);
        std::vector<RobotActor*> pair;
        for (int i = 0; i < 2; ++i) {
            host::GameObject& place =
                c.gym ? *w.gymPositions[static_cast<size_t>(i)] : *w.shootingSpots[static_cast<size_t>(i)];
            RobotActor& robot = w.MakeRobot(place.transform().position());
            // The contact rules start a routine just for the robot's own destination, so this has
            // to be set before the Touch calls below.
            robot.SetDestination(place.ref());
            pair.push_back(&robot);
        }
        w.Frames(1);
        // Both routines start in the same frame, so they end in the same frame.
        for (int i = 0; i < 2; ++i)
            RobotWorld::Touch(*pair[static_cast<size_t>(i)], c.gym
                                                                 ? *w.gymPositions[static_cast<size_t>(i)]
                                                                 : *w.shootingSpots[static_cast<size_t>(i)]);
        // Each wait ends 0.1 s after the event it is for: the dumbbell exit at 3.0 s or the range
        // departure at 5.0 s.
        w.Seconds(c.gym ? 3.1f : 5.1f);
        const auto& spots = c.gym ? w.polygonSpots : w.warSpots;
        EXPECT_EQ(pair[0]->setter->target.Get(), spots[0]);
        EXPECT_EQ(pair[1]->setter->target.Get(), spots[1]);
        const auto& free = c.gym ? w.queues->TrainingQueue : w.queues->WarQueue;
        // Spots are named by number and eight are built, so the free list must go from 1..8 to
        // 3..8. Comparing the whole list also catches a spot that is lost, doubled or out of
        // order.
        EXPECT_EQ(RobotWorld::Names(free), (std::vector<std::string>{"3", "4", "5", "6", "7", "8"}));
    }
}

// One row of the exercise table. The tag does double duty: it is the gym kind RobotWorld builds,
// and it names the generated test case.
struct Exercise {
    const char* tag;
    float exitAt;      // seconds from the contact
    const char* pose;  // the animator bool held during the exercise, "" for none of its own
    // The two runs are told apart by this line: the tag Running logs RunningL and Running2 logs
    // RunningR.
    const char* logLine;
};

class ExerciseTest : public ::testing::TestWithParam<Exercise> {};

// The exit time is bracketed by 0.1 s on either side. For Dumbell, due at 3.0 s, the robot must
// still be in the Gym state at 2.9 s and in PolygonQueue at 3.1 s.
TEST_P(ExerciseTest, RunsItsRoutineThenClaimsTheFirstFreePolygonSpot) {
    const Exercise& e = GetParam();
    RobotWorld w(8, {e.tag});
    w.Frames(2);
    host::GameObject& position = *w.gymPositions[0];
    RobotActor& robot = w.MakeRobot(position.transform().position() + host::Vec3{0, 0, 3});
    w.Frames(1);
    // MakeRobot skips the spawn and queue steps, so the records of a robot that has arrived are
    // written by hand: its entry in GymList, its state and its taken position. The exit has to
    // undo them, and the checks after it look for an empty list and a free position.
    w.gym->GymList.push_back(robot.gameObject().ref());
    robot.robotState = RobotState::Gym;
    robot.SetDestination(position.ref());
    position.GetComponent<GymPosActor>()->isEmpty = false;
    // The capture has to exist before the contact, since the line is logged inside it; the checks
    // that follow run without a frame in between.
    host::LogCapture log;
    RobotWorld::Touch(robot, position);
    EXPECT_TRUE(log.Contains(e.logLine));
    EXPECT_TRUE(robot.gymDone);
    EXPECT_EQ(robot.triggeredobject, position.ref());
    EXPECT_FALSE(robot.GetComponent<host::Collider>()->enabled()) << "own collider off while training";
    w.Seconds(e.exitAt - 0.1f);
    EXPECT_EQ(robot.robotState, RobotState::Gym) << "still training just before the exit";
    // An empty pose string ends at its first character, so the runs skip this check and its
    // counterpart after the exit.
    if (*e.pose) {
        EXPECT_TRUE(robot.animator->GetBool(e.pose));
    }
    w.Seconds(0.2f);
    EXPECT_EQ(robot.robotState, RobotState::PolygonQueue);
    EXPECT_EQ(robot.setter->target, w.polygonSpots[0]->ref());
    EXPECT_FALSE(w.polygonSpots[0]->GetComponent<TrainingQueActor>()->isEmpty);
    EXPECT_TRUE(w.gym->GymList.empty());
    EXPECT_EQ(w.robots->robotQueuePolygonList.size(), 1u);
    EXPECT_TRUE(position.GetComponent<GymPosActor>()->isEmpty);
    if (*e.pose) {
        EXPECT_FALSE(robot.animator->GetBool(e.pose));
    }
    // The exit hands the path agent back for walking: movement and rotation are on again and the
    // stopping distance is 1.5, against the 0.1 that an endreachedset volume gives.
    EXPECT_FLOAT_EQ(robot.ai->endReachedDistance, 1.5f);
    EXPECT_TRUE(robot.ai->canMove);
    EXPECT_TRUE(robot.ai->enableRotation);
    // The collider and the props are looked at 1.15 s after the due exit, not at the exit itself,
    // where the state and the claims are already checked.
    w.Seconds(1.05f);
    EXPECT_TRUE(robot.GetComponent<host::Collider>()->enabled());
    EXPECT_FALSE(robot.barbell->activeSelf());
    EXPECT_FALSE(robot.dumbellL->activeSelf());
}

// The barbell's exit counts from the end of its 0.5 s turn.
INSTANTIATE_TEST_SUITE_P(Routines, ExerciseTest,
                         ::testing::Values(Exercise{"Barbell", 4.0f, "robotpushup", "Barbell"},
                                           Exercise{"Boxing", 3.6f, "robotboxing", "Boxing"},
                                           Exercise{"Running", 3.4f, "", "RunningL"},
                                           Exercise{"Running2", 3.2f, "", "RunningR"},
                                           Exercise{"Dumbell", 3.0f, "robotdumbell", "Dumbell"}),
                         [](const auto& param) { return std::string(param.param.tag); });

TEST(Exercises, OnlyTheRobotsOwnPositionStartsAnExerciseAndOnlyOnce) {
    RobotWorld w(8, {"Dumbell", "Boxing", "Barbell"});
    w.Frames(2);
    RobotActor& robot = w.MakeRobot({0, 0, 0});
    w.Frames(1);
    // The robot is bound for the Dumbell position at index 0; the Barbell at index 2 and the
    // Boxing at index 1 are the ones it must ignore, each for a different reason.
    robot.SetDestination(w.gymPositions[0]->ref());
    // A station crossed on the way starts nothing.
    RobotWorld::Touch(robot, *w.gymPositions[2]);
    EXPECT_FALSE(robot.gymDone);
    EXPECT_FALSE(robot.animator->GetBool("robotpushup"));
    RobotWorld::Touch(robot, *w.gymPositions[0]);
    EXPECT_EQ(robot.triggeredobject, w.gymPositions[0]->ref());
    // Nor does a second volume once the robot has started.
    robot.SetDestination(w.gymPositions[1]->ref());
    // The destination was moved to this position first, so the own-position rule would let the
    // contact through. Having already started is then the one thing left to refuse it.
    RobotWorld::Touch(robot, *w.gymPositions[1]);
    EXPECT_EQ(robot.triggeredobject, w.gymPositions[0]->ref());
    EXPECT_FALSE(robot.animator->GetBool("robotboxing"));
}

// The two robots start 1 s apart. The first exits at 3.6 s and the second would exit at 4.6 s, so
// between those times a change in the second bag can be traced to the first robot's exit.
TEST(Exercises, BoxingSwingsTheBagAndTheExitStopsEveryBag) {
    RobotWorld w(8, {"Boxing", "Boxing"});
    w.Frames(2);
    RobotActor& first = w.MakeRobot({0, 0, 0});
    RobotActor& second = w.MakeRobot({3, 0, 0});
    first.SetDestination(w.gymPositions[0]->ref());
    second.SetDestination(w.gymPositions[1]->ref());
    RobotWorld::Touch(first, *w.gymPositions[0]);
    w.Seconds(1);
    RobotWorld::Touch(second, *w.gymPositions[1]);
    // The bag is child 0 of the station, which is the parent of the gym position; GymPosition
    // creates it before the position to keep that index.
    host::GameObject& bag2 = w.gymPositions[1]->transform().parent()->GetChild(0)->gameObject();
    // This is 1.8 s on the first robot's clock and 0.8 s on the second's, so both are training.
    w.Seconds(0.8f);
    EXPECT_GT(std::abs(bag2.transform().eulerAngles().x), 1.0f) << "the second bag swings";
    w.Seconds(2.0f);  // the first robot has left
    const float frozen = bag2.transform().eulerAngles().x;
    // The bag is sampled at 3.8 s and again at 4.1 s, both before the second robot's own exit at
    // 4.6 s.
    w.Seconds(0.3f);
    EXPECT_FLOAT_EQ(bag2.transform().eulerAngles().x, frozen) << "its swing was paused with the first bag's";
    // The pose shows that the second robot has not left, so its own exit cannot be what stopped
    // the bag.
    EXPECT_TRUE(second.animator->GetBool("robotboxing"));
}

TEST(Exercises, AFullPolygonQueueKeepsTheRobotAtTheGymUntilASpotIsFree) {
    RobotWorld w(2, {"Dumbell"});
    w.Frames(2);
    for (auto* spot : w.polygonSpots) spot->GetComponent<TrainingQueActor>()->isEmpty = false;
    // Clearing isEmpty does not itself take a spot off the free list; the upkeep of the next frame
    // does. Without this frame the robot could find a free spot and the wait would never be
    // tested.
    w.Frames(1);
    ASSERT_TRUE(w.queues->TrainingQueue.empty());
    RobotActor& robot = w.MakeRobot({0, 0, 0});
    w.Frames(1);
    w.gym->GymList.push_back(robot.gameObject().ref());
    robot.robotState = RobotState::Gym;
    robot.SetDestination(w.gymPositions[0]->ref());
    RobotWorld::Touch(robot, *w.gymPositions[0]);
    // The dumbbell exit falls due at 3.0 s, so by now the robot has been waiting for about a
    // second.
    w.Seconds(4);
    EXPECT_EQ(robot.robotState, RobotState::Gym);
    EXPECT_EQ(w.gym->GymList.size(), 1u) << "still counted at the gym";
    EXPECT_TRUE(w.robots->robotQueuePolygonList.empty());
    // The second spot is freed, not the first, so the target check below shows that the robot
    // takes what is free and not simply the head of the row.
    w.polygonSpots[1]->GetComponent<TrainingQueActor>()->isEmpty = true;
    // Within 0.7 s the spot must be back on the free list and the waiting robot must have claimed
    // it.
    w.Seconds(0.7f);
    EXPECT_EQ(robot.robotState, RobotState::PolygonQueue);
    EXPECT_EQ(robot.setter->target, w.polygonSpots[1]->ref());
    EXPECT_TRUE(w.gym->GymList.empty());
}

// A robot at the range, on its way to the shooting position it has taken.
RobotActor& RobotSentToRange(RobotWorld& w, host::GameObject& position) {
    RobotActor& robot = w.MakeRobot(position.transform().position());
    // The departure takes the robot off this list, so it has to be on it before the volley starts.
    w.training->TrainingList.push_back(robot.gameObject().ref());
    robot.robotState = RobotState::Polygon;
    position.GetComponent<TrainingPosActor>()->isEmpty = false;
    // The gun is active in the template and hidden by the end of the robot's first frame. The
    // contact that shows it must therefore come after this frame.
    w.Frames(1);
    robot.SetDestination(position.ref());
    return robot;
}

TEST(ShootingRange, FiresFiveShotsAtTheMarksThenLeavesForTheWarQueue) {
    RobotWorld w;
    w.Frames(2);
    host::GameObject& position = *w.shootingSpots[0];
    RobotActor& robot = RobotSentToRange(w, position);
    // Passing another shooting position on the way starts nothing.
    RobotWorld::Touch(robot, *w.shootingSpots[1]);
    EXPECT_FALSE(robot.inShootArea);
    RobotWorld::Touch(robot, position);
    EXPECT_TRUE(robot.inShootArea);
    EXPECT_TRUE(robot.gun->activeSelf());
    EXPECT_TRUE(robot.animator->GetBool("gunshootidle"));
    // Child 0 of the position is the target holder, and child 0 of the holder is the target
    // itself.
    host::GameObject& target = position.transform().GetChild(0)->GetChild(0)->gameObject();
    // ShootingPosition gives the target no body and no joint, so both must have been added by the
    // game code while running.
    EXPECT_NE(target.GetComponent<host::Rigidbody>(), nullptr);
    EXPECT_NE(target.GetComponent<host::CharacterJoint>(), nullptr);
    const auto* board = target.GetComponent<targetactor>();
    // The marks listed in the order they are hit, which is not their numbering: the fourth shot
    // shows bullet5 and the fifth shows bullet4.
    const host::Ref<host::GameObject> order[] = {board->bullet1, board->bullet2, board->bullet3,
                                                 board->bullet5, board->bullet4};
    for (const auto& mark : order) EXPECT_FALSE(mark->activeSelf());
    // Shots leave at 0.5, 1.5, ... and hit 0.5 s later: mark k shows at 1 + k seconds.
    for (int k = 0; k < 5; ++k) {
        // Each pass lasts 1 s and straddles one hit by 0.05 s. The first checks at 0.95 and 1.05
        // s; for k = 2 the checks fall at 2.95 s, still hidden, and 3.05 s, shown. The first wait
        // is longer because no earlier pass has run past its hit.
        w.Seconds(k == 0 ? 0.95f : 0.9f);
        EXPECT_FALSE(order[k]->activeSelf()) << k;
        w.Seconds(0.1f);
        EXPECT_TRUE(order[k]->activeSelf()) << k;
    }
    // The departure comes at 5 s.
    w.Seconds(0.1f);
    EXPECT_TRUE(w.training->TrainingList.empty());
    EXPECT_EQ(robot.setter->target, w.warSpots[0]->ref());
    EXPECT_FALSE(w.warSpots[0]->GetComponent<WarQueActor>()->isEmpty);
    EXPECT_EQ(w.robots->robotQueueWarList.size(), 1u);
    EXPECT_TRUE(position.GetComponent<TrainingPosActor>()->isEmpty);
    EXPECT_FLOAT_EQ(robot.ai->maxSpeed, 25);
    EXPECT_EQ(robot.robotState, RobotState::Polygon) << "until the war queue area";
    // Entering its shooting position again starts no second volley.
    robot.SetDestination(position.ref());
    RobotWorld::Touch(robot, position);
    // Longer than a whole volley of 5 s, so a second one would have run to its departure and put a
    // second entry on the war queue list.
    w.Seconds(6);
    EXPECT_EQ(w.robots->robotQueueWarList.size(), 1u);
}

// A mark gone when its shot is due ends the volley there: the later marks stay hidden.
TEST(ShootingRange, AMissingMarkEndsTheVolley) {
    RobotWorld w;
    w.Frames(2);
    host::GameObject& position = *w.shootingSpots[0];
    RobotActor& robot = RobotSentToRange(w, position);
    RobotWorld::Touch(robot, position);
    const auto* board =
        position.transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<targetactor>();
    const host::Ref<host::GameObject> order[] = {board->bullet1, board->bullet2, board->bullet3,
                                                 board->bullet5, board->bullet4};
    w.Seconds(2.1f);  // the first two have landed
    EXPECT_TRUE(order[0]->activeSelf());
    EXPECT_TRUE(order[1]->activeSelf());
    // At 2.1 s the second hit (2.0 s) is over and the third shot (2.5 s) has not left, so the mark
    // is gone before it is needed.
    host::Destroy(*order[2]);
    // This reaches 6.1 s, past the 4 s and 5 s at which the last two marks would have shown and
    // past the departure at 5 s. A mark still hidden now was skipped, not late.
    w.Seconds(4);
    EXPECT_FALSE(order[3]->activeSelf());
    EXPECT_FALSE(order[4]->activeSelf());
    EXPECT_TRUE(w.training->TrainingList.empty()) << "the robot departs all the same";
}

TEST(ShootingRange, AFullWarQueueKeepsTheRobotOnTheRangeUntilASpotIsFree) {
    // One spot per queue, so taking that single war spot fills the whole queue.
    RobotWorld w(1);
    w.Frames(2);
    w.warSpots[0]->GetComponent<WarQueActor>()->isEmpty = false;
    // The frame lets the upkeep drop the taken spot from the free list before the volley begins.
    w.Frames(1);
    RobotActor& robot = w.MakeRobot(w.shootingSpots[0]->transform().position());
    w.Frames(1);
    w.training->TrainingList.push_back(robot.gameObject().ref());
    robot.SetDestination(w.shootingSpots[0]->ref());
    RobotWorld::Touch(robot, *w.shootingSpots[0]);
    // The volley is over at 5 s; the extra second is spent waiting, with the robot still on the
    // training list.
    w.Seconds(6);
    EXPECT_EQ(w.training->TrainingList.size(), 1u) << "still counted at the polygon";
    EXPECT_TRUE(w.robots->robotQueueWarList.empty());
    w.warSpots[0]->GetComponent<WarQueActor>()->isEmpty = true;
    // As at the gym, a freed spot has to be noticed and claimed within 0.7 s.
    w.Seconds(0.7f);
    EXPECT_TRUE(w.training->TrainingList.empty());
    EXPECT_EQ(w.robots->robotQueueWarList.size(), 1u);
    EXPECT_EQ(robot.setter->target, w.warSpots[0]->ref());
}

TEST(ContactRules, SpotsGatesAndTheWarQueueArea) {
    RobotWorld w;
    w.Frames(2);
    RobotActor& robot = w.MakeRobot({0, 0, 0});
    w.Frames(1);
    // Builds a tagged volume far from the robot, which stands at the origin. The rule is then run
    // by Touch or Leave alone and not by a real overlap, and the tag decides which rule that is.
    auto volume = [&w](const char* name, const char* tag) -> host::GameObject& {
        host::GameObject& o = w.Point(name, {100, 0, 100}, w.level);
        o.SetTag(tag);
        RobotWorld::Volume(o);
        return o;
    };
    RobotWorld::Touch(robot, *w.gymSpots[2]);
    EXPECT_EQ(robot.currentRobotPos, w.gymSpots[2]->ref());
    RobotWorld::Leave(robot, *w.gymSpots[2]);
    EXPECT_EQ(robot.currentRobotPos, nullptr);
    // Walking past spot 1 into spot 2 overlaps both for a moment.
    RobotWorld::Touch(robot, *w.polygonSpots[0]);
    RobotWorld::Touch(robot, *w.polygonSpots[1]);
    // The exit of the first spot arrives after the entry of the second. Leaving may clear
    // currentRobotPos only when it still names the spot being left; clearing it regardless would
    // lose the second one.
    RobotWorld::Leave(robot, *w.polygonSpots[0]);
    EXPECT_EQ(robot.currentRobotPos, w.polygonSpots[1]->ref());
    RobotWorld::Touch(robot, *w.warSpots[1]);
    EXPECT_TRUE(robot.readytowar);
    RobotWorld::Leave(robot, *w.warSpots[1]);
    EXPECT_EQ(robot.currentRobotPos, w.warSpots[1]->ref()) << "leaving a war spot keeps it";
    RobotWorld::Touch(robot, volume("Precision", "endreachedset"));
    EXPECT_FLOAT_EQ(robot.ai->endReachedDistance, 0.1f);
    host::GameObject& gate = volume("LvDoor", "LvDoor");
    // Child 3 is SpinZone, by the order in which RobotTemplate creates the parts: Model, Gun,
    // Props, SpinZone.
    host::GameObject* spin = &robot.transform().GetChild(3)->gameObject();
    RobotWorld::Touch(robot, gate);
    // The template starts with lv2 shown and lv3 hidden, and entering the gate swaps them.
    EXPECT_FALSE(robot.lv2->activeSelf());
    EXPECT_TRUE(robot.lv3->activeSelf());
    EXPECT_TRUE(spin->activeSelf());
    EXPECT_NEAR(robot.eyes->transform().localScale().x, 0.01317235f, 1e-7f);
    RobotWorld::Leave(robot, gate);
    EXPECT_FALSE(spin->activeSelf());
    RobotWorld::Touch(robot, volume("WarQueArea", "WarQue"));
    // The area's tag sets this state, which is why the range test still finds Polygon after the
    // robot has claimed its war spot.
    EXPECT_EQ(robot.robotState, RobotState::WarQueue);
}

TEST(RobotTick, RunsWhileShortOfItsDestinationAndADeadRobotOnlyLooksForEnemies) {
    RobotWorld w;
    w.Frames(2);
    RobotActor& robot = w.MakeRobot({0, 0, 0});
    w.Frames(1);
    EXPECT_FALSE(robot.gun->activeSelf()) << "hidden at begin";
    // MakeRobot registers the robot nowhere, so it has to enter this list by itself within its
    // first frame.
    EXPECT_EQ(w.robots->activeRobots.size(), 1u);
    // The destination goes straight to the path agent, and without a path graph the robot stays 30
    // units short of it, which keeps the running condition true.
    robot.ai->SetDestination({30, 0, 0});
    w.Frames(1);
    EXPECT_TRUE(robot.animator->GetBool("robotrun"));
    host::GameObject& enemy = w.Point("Enemy", {5, 0, 0}, w.level);
    host::GameObject& far = w.Point("Far", {50, 0, 0}, w.level);
    // The far enemy is listed first, so returning the head of the list would fail: the distances
    // are 50 and 5.
    w.enemies->EnemyList = {far.ref(), enemy.ref()};
    robot.isAlive = false;
    // The flag is cleared by hand while the destination is still out of reach. A living robot
    // would set it again in the next frame, so finding it still false proves that the movement
    // rules were skipped.
    robot.animator->SetBool("robotrun", false);
    w.Frames(1);
    EXPECT_EQ(robot.closestEnemy, enemy.ref());
    EXPECT_FALSE(robot.animator->GetBool("robotrun"));
}

TEST(RobotTick, ClosestEnemyTakesTheFirstOfEquallyNearOnes) {
    RobotWorld w;
    RobotActor& robot = w.MakeRobot({0, 0, 0});
    host::GameObject& a = w.Point("A", {3, 0, 0}, w.level);
    host::GameObject& b = w.Point("B", {-3, 0, 0}, w.level);
    host::GameObject& c = w.Point("C", {4, 0, 0}, w.level);
    // Distances in list order are 4, 3 and 3. The second entry replaces the first, and the third
    // is no nearer, so a tie keeps the earlier one.
    EXPECT_EQ(robot.GetClosestEnemy({c.ref(), a.ref(), b.ref()}), a.ref());
    // An empty list has no closest enemy and gives null.
    EXPECT_EQ(robot.GetClosestEnemy({}), nullptr);
}

TEST(RobotTick, FalseSetterClearsEveryParameter) {
    RobotWorld w;
    RobotActor& robot = w.MakeRobot({0, 0, 0});
    w.Frames(1);
    // Everything is raised first, since a parameter that was false from the start would prove
    // nothing. Looping over the controller's own list also covers a parameter added to
    // RobotTemplate later.
    for (const auto& p : robot.animator->parameters()) robot.animator->SetBool(p.name, true);
    robot.FalseSetter();
    for (const auto& p : robot.animator->parameters())
        EXPECT_FALSE(robot.animator->GetBool(p.name)) << p.name;
}

}  // namespace
}  // namespace robottest
