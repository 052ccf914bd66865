// The real program, headless, on the real main scene, in the second tutorial: its camera tour
// holds the player and pops in the helper and its pad (hidden until then, shown at once when the
// level is built again) and shows the helper's arrow, once per run; standing on the gym pad takes the
// player's cash step by step and upgrades the gym behind a tour that holds the player; the attack
// field pad's two prices step the attack field twice, and each step grows the war queue.
#include <gtest/gtest.h>

#include <string>

#ifdef MECHLINE_BINARY

#include "shell/tests/EndToEndSession.h"

namespace {

using e2e::json;
using e2e::Session;

const std::string L = "Tutorial_02/";

class UpgradesEndToEnd : public ::testing::Test {
protected:
    static int Cash(const json& dump) {
        return Session::Fields(dump, "PlayerManager", "PlayerManager")["cashCount"];
    }
    static bool CanMove(const json& dump) {
        return Session::Fields(dump, "Player", "PlayerControllerActor")["canMove"].get<bool>();
    }
    static json Pad(const json& dump, const std::string& name) {
        return Session::Fields(dump, L + "Upgrades/" + name, "UpgradeArea");
    }
    static bool Active(const json& dump, const std::string& path) {
        EXPECT_NE(Session::Object(dump, path), nullptr) << path;
        return Session::Active(dump, path);
    }
    static json Fields(const json& dump, const std::string& path, const std::string& type) {
        return Session::Fields(dump, path, type);
    }
    static const json* Object(const json& dump, const std::string& path) {
        return Session::Object(dump, path);
    }
    void Tap(double t) { s.Tap(t, 2 * e2e::kFrame); }
    void Command(double t, const std::string& c) { s.Command(t, c); }
    void Dump(double t, const std::string& name) { s.Dump(t, name); }
    json State(const std::string& name) { return s.State(name); }

    Session s{"upgrades"};
};

TEST_F(UpgradesEndToEnd, PadsUpgradeTheGymAndTheAttackFieldAndTheWarQueueGrows) {
    // Win the first tutorial; the second is built at 1.5 s and its tour starts a second later.
    Tap(0.3);
    Dump(0.5, "first");
    Command(0.8, "call LevelManager.Debug_LevelComplete");
    Command(1.5, "click Canvas/Menu_Success/Btn_Continue");
    Tap(2.0);
    Dump(2.2, "second");
    Dump(4.5, "tour");
    Dump(15.0, "toured");
    // The gym pad asks 400: eight steps of 50.
    Command(15.1, "set PlayerManager.cashCount 1000");
    Command(15.1, "teleport Player 20 0 26.75");
    Dump(15.45, "paying");
    Dump(16.4, "paid");
    Dump(18.0, "gym");
    Dump(19.6, "free");
    // The attack field pad asks 600, then 1200.
    Command(19.7, "set PlayerManager.cashCount 5000");
    Command(19.7, "teleport Player 60 0 34.5");
    Dump(23.6, "field2");
    Dump(28.5, "field3");
    // A retry builds the second tutorial again: no second tour.
    Command(28.6, "call LevelManager.Debug_LevelFailed");
    Command(29.6, "click Canvas/Menu_Fail/Btn_Retry");
    Dump(32.0, "retry");
    ASSERT_EQ(s.Play(32.5, {"--seed", "3"}), 0) << s.output;

    // The tutorials' own settings of the blueprint's children: in the first, the gym button's
    // volume is off until the fifth leg; in the second, the helper and its pad are hidden until
    // the tour pops them in.
    const json first = State("first");
    const json* gymButton = Object(first, "Tutorial_01/Stations/GymButton");
    ASSERT_NE(gymButton, nullptr);
    for (const json& c : (*gymButton)["components"]) {
        if (c["type"] == "BoxCollider") {
            EXPECT_FALSE(c["enabled"].get<bool>()) << "the gym button's volume";
        }
    }
    const json second = State("second");
    EXPECT_FALSE(Active(second, L + "Helper/HelperArea/Helper"));
    EXPECT_FALSE(Active(second, L + "Helper/HelperArea/HelperPad"));
    EXPECT_TRUE(Active(second, L + "Helper/HelperZone")) << "the helper's upgrade pad stays";

    // The tour: the helper's camera on, the player held, the helper's arrow shown.
    json tour = State("tour");
    EXPECT_TRUE(Active(tour, L + "Helper/HelperArea/Helper"));
    EXPECT_TRUE(Active(tour, L + "Helper/HelperArea/HelperPad"));
    EXPECT_TRUE(Active(tour, "CameraRig/helperCam"));
    EXPECT_FALSE(CanMove(tour));
    EXPECT_TRUE(Active(tour, L + "TutorialArrows/HelperZone"));
    EXPECT_TRUE(Active(tour, L + "TutorialArrows/GymZone"));
    json toured = State("toured");
    EXPECT_TRUE(CanMove(toured)) << "free 12 s after the tour began";
    for (const char* cam :
         {"helperCam", "upgradeGymButtonCam", "upgradePolygonButtonCam", "upgradeAttackFieldButtonCam"})
        EXPECT_FALSE(Active(toured, std::string("CameraRig/") + cam)) << cam;
    EXPECT_EQ(Pad(toured, "GymUpgradeZone")["wantedCash"], 400);
    EXPECT_EQ(Fields(toured, L + "Upgrades/GymUpgradeZone/Number", "TextMesh3D")["text"], "400");

    // Paying: whole steps of 50 leave the player, and the pad's price follows.
    json paying = State("paying");
    const int taken = 1000 - Cash(paying);
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, 400);
    EXPECT_EQ(taken % 50, 0);
    EXPECT_LE(Pad(paying, "GymUpgradeZone")["wantedCash"].get<int>(), 400 - taken + 50);
    EXPECT_EQ(Fields(paying, L + "Upgrades/GymUpgradeZone/Number", "TextMesh3D")["text"],
              std::to_string(Pad(paying, "GymUpgradeZone")["wantedCash"].get<int>()))
        << "the number shows what is still owed";

    // Paid: the pad and its arrow go, the gym's camera takes the view and the player is held.
    json paid = State("paid");
    EXPECT_EQ(Cash(paid), 600);
    EXPECT_FALSE(Active(paid, L + "Upgrades/GymUpgradeZone"));
    EXPECT_FALSE(Active(paid, L + "TutorialArrows/GymZone"));
    EXPECT_TRUE(Active(paid, L + "TutorialArrows/PolygonZone"));
    EXPECT_TRUE(Active(paid, "CameraRig/gymAreaCam"));
    EXPECT_FALSE(CanMove(paid));
    // A second later the gym is at level 2 with its raised limits.
    json gym = State("gym");
    EXPECT_EQ(Fields(gym, L + "Stations/Gym", "GymHolder")["gymLevel"], "Level2");
    const json limits = Fields(gym, "LimitManager", "LimitManager");
    EXPECT_EQ(limits["gymmingLimit"], 9);
    EXPECT_EQ(limits["gymWaitingLimit"], 16);
    EXPECT_TRUE(Active(gym, L + "Stations/Gym/GymLevel2"));
    EXPECT_EQ(Fields(gym, L + "Stations/Polygon", "PolygonHolder")["polygonLevel"], "Level1");
    json free = State("free");
    EXPECT_FALSE(Active(free, "CameraRig/gymAreaCam"));
    EXPECT_TRUE(CanMove(free));

    // The first price steps the attack field to level 2 and the war queue to 16: the new row
    // next to the war door is the queue's front, and its floor section is shown.
    json field2 = State("field2");
    EXPECT_EQ(Fields(field2, L + "Battlefield/AttackField", "AttackFieldHolder")["attackFieldLevel"],
              "Level2");
    EXPECT_EQ(Fields(field2, "LimitManager", "LimitManager")["warWaitingLimit"], 16);
    EXPECT_TRUE(Active(field2, L + "Stations/WarQueue/SectionLv2"));
    EXPECT_FALSE(Active(field2, L + "Stations/WarQueue/SectionLv3"));
    const json* front = Object(field2, L + "Stations/WarQueue/1");
    ASSERT_NE(front, nullptr);
    EXPECT_NEAR((*front)["position"][2].get<double>(), 13, 0.01) << "spot 1 sits in the new row";
    EXPECT_EQ(Fields(field2, L + "Stations/WarQueue/1", "WarQueActor")["nameNumber"], 1);
    EXPECT_NEAR((*Object(field2, L + "Stations/WarQueue/9"))["position"][2].get<double>(), 17, 0.01);
    EXPECT_EQ(Pad(field2, "AttackFieldUpgradeZone")["refresh"], false);
    EXPECT_LT(Pad(field2, "AttackFieldUpgradeZone")["wantedCash"].get<int>(), 1200)
        << "the second price, being paid";
    EXPECT_GT(Pad(field2, "AttackFieldUpgradeZone")["wantedCash"].get<int>(), 0);

    // The second price: level 3, the war queue at 32 with its big section, the pad gone.
    json field3 = State("field3");
    EXPECT_EQ(Fields(field3, L + "Battlefield/AttackField", "AttackFieldHolder")["attackFieldLevel"],
              "Level3");
    EXPECT_EQ(Fields(field3, "LimitManager", "LimitManager")["warWaitingLimit"], 32);
    EXPECT_EQ(Cash(field3), 5000 - 600 - 1200);
    EXPECT_EQ(Object(field3, L + "Upgrades/AttackFieldUpgradeZone"), nullptr);
    EXPECT_FALSE(Active(field3, L + "TutorialArrows/AttackZone"));
    EXPECT_TRUE(Active(field3, L + "Stations/WarQueue/SectionLv3"));
    EXPECT_NEAR((*Object(field3, L + "Stations/WarQueue/SectionLv1"))["position"][2].get<double>(), 25, 0.01);
    EXPECT_NEAR((*Object(field3, L + "Stations/WarQueue/17"))["position"][2].get<double>(), 21, 0.01);
    EXPECT_NEAR((*Object(field3, L + "Stations/WarQueue/25"))["position"][2].get<double>(), 25, 0.01);

    // Built again after the retry: the tour does not run a second time; the pads ask again.
    json retry = State("retry");
    EXPECT_FALSE(Active(retry, "CameraRig/helperCam"));
    EXPECT_TRUE(CanMove(retry));
    EXPECT_TRUE(Active(retry, L + "Helper/HelperArea/Helper")) << "shown at once without the tour";
    EXPECT_TRUE(Active(retry, L + "Helper/HelperArea/HelperPad"));
    EXPECT_EQ(Pad(retry, "GymUpgradeZone")["wantedCash"], 400);
    EXPECT_EQ(Fields(retry, "LimitManager", "LimitManager")["warWaitingLimit"], 8);
}

}  // namespace

#endif
