// The real program, headless, on the real main scene: robots made with Q walk the whole road
// (gym queue, gym, polygon queue, shooting range, war queue, war door) as the player stands on
// the station buttons; the limits hold, a level's robots leave nothing behind in the next level,
// and G upgrades the gym and the polygon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#ifdef MECHLINE_BINARY

#include "shell/tests/EndToEndSession.h"

namespace {

using e2e::json;
using e2e::kFrame;

class RobotsEndToEnd : public ::testing::Test, protected e2e::Session {
protected:
    RobotsEndToEnd() : Session("robots") {}

    int Run(double seconds, std::string& out) {
        const int code = Play(seconds, {"--seed", "5"});
        out = output;
        return code;
    }
    void Tap(double t) { Session::Tap(t, 2 * kFrame); }
    void Key(double t, const char* name) { Session::Key(t, name, 2 * kFrame); }
    // The player stands on a spot from t for `seconds`, then steps aside.
    void Stand(double t, double seconds, const char* at, const char* aside = "10 0 30") {
        Command(t, std::string("teleport Player ") + at);
        Command(t + seconds, std::string("teleport Player ") + aside);
    }
    // Every robot's object, in creation order.
    static std::vector<json> Robots(const json& dump) {
        std::vector<json> out;
        for (const auto& o : dump["objects"])
            for (const auto& c : o["components"])
                if (c["type"] == "RobotActor") out.push_back(o);
        return out;
    }
    static json Robot(const json& robot) {
        for (const auto& c : robot["components"])
            if (c["type"] == "RobotActor") return c["fields"];
        return json::object();
    }
    static bool HasWarActor(const json& robot) {
        for (const auto& c : robot["components"])
            if (c["type"] == "WarActor") return true;
        return false;
    }
    static size_t Count(const json& list) { return list.is_array() ? list.size() : 0; }
};

// Play, then win twice (continuing each time) to reach the first level without a tutorial.
constexpr const char* kLevel = "Level_01";

TEST_F(RobotsEndToEnd, ARobotsRoadFromTheArmorStationThroughTheWarDoor) {
    const std::string L = std::string(kLevel) + "/";
    Tap(0.3);
    Command(0.8, "call LevelManager.Debug_LevelComplete");
    Command(1.5, "click Canvas/Menu_Success/Btn_Continue");
    Tap(2.0);
    Command(2.5, "call LevelManager.Debug_LevelComplete");
    Command(3.2, "click Canvas/Menu_Success/Btn_Continue");
    Tap(3.7);
    Command(4.2, "teleport Player 10 0 30");
    // One robot, then three more.
    Key(4.5, "Q");
    Dump(4.7, "created");
    Dump(9.0, "queued");
    for (double t : {9.5, 10.0, 10.5}) Key(t, "Q");
    Dump(16.0, "four");
    // With room for two beside the polygon queue, standing on the gym button releases two.
    Command(16.1, "set LimitManager.polygonWaitingLimit 2");
    Stand(16.2, 3.0, "15 0 6");
    Dump(19.4, "released");
    Command(19.5, "set LimitManager.polygonWaitingLimit 8");
    Dump(26.5, "trained");
    // One press of the polygon button, then the volley and the walk to the war queue.
    Stand(27.0, 0.2, "15 0 36");
    Dump(29.5, "shooting");
    Dump(34.5, "volley");
    Dump(38.0, "warqueue");
    Command(38.1, "set EnemyManager.EnemyList [\"" + L + "Enemies/TargetPositions/TargetPos_8\"]");
    Stand(38.2, 0.2, "53 0 31", "48 0 38");
    Dump(38.6, "sent");
    Dump(42.2, "dooropen");
    Dump(45.5, "doorshut");
    // Robots at the gym and at the polygon when the level ends.
    Stand(48.0, 0.2, "15 0 36");
    Stand(48.5, 0.6, "15 0 6");
    Dump(49.3, "before");
    Command(49.5, "call LevelManager.Debug_LevelComplete");
    Command(50.2, "click Canvas/Menu_Success/Btn_Continue");
    Tap(50.7);
    Dump(51.2, "nextlevel");
    Key(51.5, "G");
    Dump(53.0, "upgraded");
    std::string output;
    ASSERT_EQ(Run(53.5, output), 0) << output;

    // Q makes exactly one robot, counted as waiting for the gym at once.
    json created = State("created");
    ASSERT_EQ(Robots(created).size(), 1u);
    EXPECT_EQ(Count(Fields(created, "RobotManager", "RobotManager")["robotQueueGymList"]), 1u);
    // It walks out and takes gym queue spot 1.
    json queued = State("queued");
    ASSERT_EQ(Robots(queued).size(), 1u);
    EXPECT_EQ(Robot(Robots(queued)[0])["currentRobotPos"], L + "Stations/GymQueue/1");
    // The next ones take the free spots in number order.
    json four = State("four");
    const auto robots4 = Robots(four);
    ASSERT_EQ(robots4.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Robot(robots4[i])["currentRobotPos"], L + "Stations/GymQueue/" + std::to_string(i + 1))
            << i;

    // The waiting limit holds: two robots went to the gym, two are still queued.
    json released = State("released");
    EXPECT_EQ(Count(Fields(released, "GymManager", "GymManager")["GymList"]), 2u);
    EXPECT_EQ(Count(Fields(released, "RobotManager", "RobotManager")["robotQueueGymList"]), 2u);
    const auto robotsR = Robots(released);
    EXPECT_EQ(Robot(robotsR[0])["robotState"], "Gym");
    EXPECT_EQ(Robot(robotsR[1])["robotState"], "Gym");
    EXPECT_EQ(Robot(robotsR[2])["robotState"], "GymQueue");

    // Each ran the exercise of its own position and claimed a polygon queue spot, lowest first.
    json trained = State("trained");
    const auto robotsT = Robots(trained);
    EXPECT_TRUE(Robot(robotsT[0])["gymDone"].get<bool>());
    EXPECT_TRUE(Robot(robotsT[1])["gymDone"].get<bool>());
    EXPECT_NE(Robot(robotsT[0])["triggeredobject"], Robot(robotsT[1])["triggeredobject"]);
    EXPECT_EQ(Count(Fields(trained, "GymManager", "GymManager")["GymList"]), 0u);
    EXPECT_EQ(Count(Fields(trained, "RobotManager", "RobotManager")["robotQueuePolygonList"]), 2u);
    std::vector<std::string> polygonSpots = {Robot(robotsT[0])["currentRobotPos"],
                                             Robot(robotsT[1])["currentRobotPos"]};
    std::sort(polygonSpots.begin(), polygonSpots.end());
    EXPECT_EQ(polygonSpots,
              (std::vector<std::string>{L + "Stations/PolygonQueue/1", L + "Stations/PolygonQueue/2"}));

    // The polygon button sends the first of them to the lowest free shooting position; it fires
    // five shots at the target's marks.
    EXPECT_EQ(Count(Fields(State("shooting"), "TrainingManager", "TrainingManager")["TrainingList"]), 1u);
    json volley = State("volley");
    int shooter = -1;
    const auto robotsV = Robots(volley);
    for (int i = 0; i < 2; ++i)
        if (Robot(robotsV[i])["triggeredobject"] == L + "Stations/Polygon/PolygonLevel1/ShootSpot_1")
            shooter = i;
    ASSERT_GE(shooter, 0) << "a robot is at shooting position 1";
    for (int k = 1; k <= 5; ++k) {
        const json* mark =
            Object(volley, L + "Stations/Polygon/PolygonLevel1/ShootSpot_1/TargetHolder/Target/Mark" +
                               std::to_string(k));
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE((*mark)["active"].get<bool>()) << "mark " << k << " was hit";
    }
    // Then it stands ready in war queue spot 1.
    json warqueue = State("warqueue");
    const json atWar = Robot(Robots(warqueue)[static_cast<size_t>(shooter)]);
    EXPECT_EQ(atWar["robotState"], "WarQueue");
    EXPECT_TRUE(atWar["readytowar"].get<bool>());
    EXPECT_EQ(atWar["currentRobotPos"], L + "Stations/WarQueue/1");

    // The action button sends it to war; the other robots stay where they are.
    json sent = State("sent");
    EXPECT_TRUE(HasWarActor(Robots(sent)[static_cast<size_t>(shooter)]));
    EXPECT_EQ(Count(Fields(sent, "RobotManager", "RobotManager")["robotQueueWarList"]), 0u);
    EXPECT_EQ(Fields(sent, "WarManager", "WarManager")["WarList"].size() >= 1, true);
    EXPECT_FALSE(HasWarActor(Robots(sent)[static_cast<size_t>(1 - shooter)]));
    // It marches through the war door, which opens and closes behind it.
    json open = State("dooropen");
    EXPECT_NEAR((*Object(open, L + "Battlefield/WarDoor/LeftLeaf"))["position"][0].get<double>(), 20, 0.5);
    EXPECT_NEAR((*Object(open, L + "Battlefield/WarDoor/RightLeaf"))["position"][0].get<double>(), 70, 0.5);
    json shut = State("doorshut");
    EXPECT_NEAR((*Object(shut, L + "Battlefield/WarDoor/LeftLeaf"))["position"][0].get<double>(), 37.6, 0.01);
    EXPECT_FALSE(Fields(shut, L + "Battlefield/WarDoor/DoorTrigger", "WarDoorActor")["isBusy"].get<bool>());
    EXPECT_LT(Robots(shut)[static_cast<size_t>(shooter)]["position"][2].get<double>(), -5.0)
        << "beyond the door";

    // Robots still training when the level ends count nowhere in the next level.
    json before = State("before");
    EXPECT_GE(Count(Fields(before, "GymManager", "GymManager")["GymList"]), 1u);
    EXPECT_EQ(Count(Fields(before, "TrainingManager", "TrainingManager")["TrainingList"]), 1u);
    json next = State("nextlevel");
    EXPECT_TRUE(Robots(next).empty());
    EXPECT_EQ(Count(Fields(next, "GymManager", "GymManager")["GymList"]), 0u);
    EXPECT_EQ(Count(Fields(next, "TrainingManager", "TrainingManager")["TrainingList"]), 0u);
    const json lists = Fields(next, "RobotManager", "RobotManager");
    for (const char* list : {"robotQueueGymList", "robotQueuePolygonList", "robotQueueWarList"})
        EXPECT_EQ(Count(lists[list]), 0u) << list;
    ASSERT_EQ(Count(lists["activeRobots"]), 1u) << "the player alone";
    EXPECT_EQ(lists["activeRobots"][0], "Player");

    // G upgrades the gym and the polygon: raised limits, the level-2 places free, the wall gone.
    json upgraded = State("upgraded");
    const json limits = Fields(upgraded, "LimitManager", "LimitManager");
    EXPECT_EQ(limits["gymmingLimit"], 9);
    EXPECT_EQ(limits["gymWaitingLimit"], 16);
    EXPECT_EQ(limits["polygonningLimit"], 10);
    EXPECT_EQ(limits["polygonWaitingLimit"], 16);
    EXPECT_EQ(Count(Fields(upgraded, "GymManager", "GymManager")["GymPosList"]), 9u);
    EXPECT_EQ(Count(Fields(upgraded, "TrainingManager", "TrainingManager")["TrainingPosList"]), 10u);
    EXPECT_EQ(Object(upgraded, "Level_02/Stations/Gym/GymBorderWall"), nullptr);
}

// A full war queue: four robots walk the road side by side while the player stands on each
// button in turn. Standing on the gym button he is not shoved off it by the robots walking past
// it to their queue spots, and the last robot's stop beside the others in the war queue counts as
// arrived, so the action button sends all four.
TEST_F(RobotsEndToEnd, FourRobotsInTheWarQueueAreAllSentAndNoneShovesThePlayer) {
    Tap(0.3);
    Command(0.8, "call LevelManager.Debug_LevelComplete");
    Command(1.5, "click Canvas/Menu_Success/Btn_Continue");
    Tap(2.0);
    Command(2.5, "call LevelManager.Debug_LevelComplete");
    Command(3.2, "click Canvas/Menu_Success/Btn_Continue");
    Tap(3.7);
    // The player waits on the gym button while the robots walk past it from the pool to their
    // queue spots, and stays there to release them.
    Stand(4.2, 15.8, "15 0 6");
    for (double t : {4.5, 5.0, 5.5, 6.0}) Key(t, "Q");
    for (double t = 4.5; t < 20; t += 0.5) Dump(t, "gym" + std::to_string(static_cast<int>(t * 10)));
    Stand(25.0, 6.0, "15 0 36");
    Dump(40.0, "queued");
    Stand(40.5, 6.0, "53 0 31", "48 0 38");
    Dump(46.0, "sent");
    std::string output;
    ASSERT_EQ(Run(46.5, output), 0) << output;

    for (double t = 4.5; t < 20; t += 0.5) {
        const json dump = State("gym" + std::to_string(static_cast<int>(t * 10)));
        const json* player = Object(dump, "Player");
        ASSERT_NE(player, nullptr);
        const double dx = (*player)["position"][0].get<double>() - 15,
                     dz = (*player)["position"][2].get<double>() - 6;
        EXPECT_LT(std::hypot(dx, dz), 0.5) << "the player was pushed off the gym button at " << t << " s";
    }
    json queued = State("queued");
    EXPECT_EQ(Count(Fields(queued, "RobotManager", "RobotManager")["robotQueueWarList"]), 4u);
    json sent = State("sent");
    EXPECT_EQ(Count(Fields(sent, "RobotManager", "RobotManager")["robotQueueWarList"]), 0u);
    const auto robots = Robots(sent);
    ASSERT_EQ(robots.size(), 4u);
    for (size_t i = 0; i < robots.size(); ++i)
        EXPECT_TRUE(HasWarActor(robots[i])) << "robot " << i << " was not sent";
}

}  // namespace

#endif
