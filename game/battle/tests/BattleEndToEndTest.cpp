// The real program, headless, on the real main scene: Play fills the battlefield, the player's
// shots kill soldiers and tanks, dead enemies drop cash worth 20, the last kill wins the level
// (success menu, the stored level number rises) even when that last enemy is a tank, a killed
// soldier's place is filled again 5 s on while the level's budget lasts, a killed robot falls as
// a ragdoll, and the player's death fails the level and resets the battle's state; K hurts by the
// tier rule and the inner ground heals. A state dump only looks: the same timeline with dumps at
// any moment plays the same battle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#ifdef MECHLINE_BINARY

#include "shell/tests/EndToEndSession.h"

namespace {

using e2e::json;
using e2e::kFrame;

// The first ordered level: the full battlefield (four infantry, two heavy, two vehicles, eight
// enemies in all); the tutorials are left out of the level lists so that play starts there.
const std::string L = "Level_01/";

class BattleEndToEnd : public ::testing::Test, protected e2e::Session {
protected:
    BattleEndToEnd() : Session("battle") {}

    int Run(double seconds) {
        return Play(seconds, {"--seed", "3", "--exec", "set LevelManager.tutorialLevels []"});
    }
    void Tap(double t) { Session::Tap(t, 2 * kFrame); }
    void Key(double t, const char* name) { Session::Key(t, name, 2 * kFrame); }
    // The fields of every component of `type`, with the object's path under "path".
    static std::vector<json> All(const json& dump, const std::string& type) {
        std::vector<json> out;
        for (const auto& o : dump["objects"])
            for (const auto& c : o["components"])
                if (c["type"] == type) {
                    json f = c["fields"];
                    f["path"] = o["path"];
                    f["tag"] = o["tag"];
                    f["position"] = o["position"];
                    out.push_back(f);
                }
        return out;
    }
    std::string Stored() const { return e2e::Read(dir / "data" / "settings.db"); }

    // One shot placed on an enemy (or a robot): a bullet of the template, made deadly, that hits
    // in the next physics step. The console finds the newest bullet by its name.
    void ShotAt(double t, const std::string& bullet, double x, double y, double z, double damage = 1000) {
        Command(t, "spawn templates/battle/" + bullet + ".json " + std::to_string(x) + " " +
                       std::to_string(y) + " " + std::to_string(z));
        Command(t, "set " + bullet + ".Bullet.damage " + std::to_string(damage));
    }
    static const json& Position(const json& dump, const std::string& target) {
        for (const json& p : All(dump, "HumanTargetPositionActor"))
            if (p["path"].get<std::string>().ends_with("/" + target)) {
                static json kept;
                kept = p;
                return kept;
            }
        ADD_FAILURE() << "no target position " << target;
        static const json none = json::object();
        return none;
    }
    static double Distance(const json& a, const json& b) {
        const double dx = a[0].get<double>() - b[0].get<double>(),
                     dz = a[2].get<double>() - b[2].get<double>();
        return std::sqrt(dx * dx + dz * dz);
    }
};

TEST_F(BattleEndToEnd, ThePlayersShotsKillEveryEnemyAndWinTheLevel) {
    Tap(0.3);
    Dump(0.8, "filled");
    // The player stands amid the battlefield, kept alive and made deadly; the tanks go first.
    Command(1.0, "set Player.PlayerStackingActor.playerHP 1000000000");
    Command(1.0, "set Player.PlayerStackingActor.damage 1000");
    Command(1.0, "teleport Player 70 0 -90");
    Dump(3.0, "tanksdown");
    Command(3.1, "teleport Player 70 0 -77");
    Dump(40.0, "won");
    ASSERT_EQ(Run(41), 0) << output;

    const json filled = State("filled");
    const auto positions = All(filled, "HumanTargetPositionActor");
    ASSERT_EQ(positions.size(), 8u);
    for (const json& p : positions) EXPECT_FALSE(p["isAvailable"].get<bool>()) << p["path"];
    EXPECT_EQ(All(filled, "HumanActor").size(), 6u) << "four infantry, two heavy";
    EXPECT_EQ(All(filled, "EnemyVehicle").size(), 2u);
    EXPECT_EQ(Fields(filled, "HumanSpawnManager", "HumanSpawnManager")["spawningHumanCount"], 0)
        << "the level's eight enemies all placed";
    EXPECT_EQ(Fields(filled, "Canvas/Menu_InGame/Pnl_Kills/Txt_HumanCount", "Text")["text"], "0/8");
    for (const json& s : All(filled, "HumanActor")) {
        const std::string kind = s["humanType"].is_string() ? s["humanType"].get<std::string>()
                                                            : std::to_string(s["humanType"].get<int>());
        EXPECT_EQ(s["tag"], kind == "1" || kind == "Heavy" ? "HeavySoldier" : "InfantrySoldier");
    }

    const json tanks = State("tanksdown");
    for (const json& v : All(tanks, "EnemyVehicle")) {
        EXPECT_FALSE(v["isAlive"].get<bool>()) << v["path"];
        EXPECT_LE(v["hp"].get<double>(), 0);
    }
    const std::string counter = Fields(tanks, "Canvas/Menu_InGame/Pnl_Kills/Txt_HumanCount", "Text")["text"];
    EXPECT_EQ(counter.substr(counter.find('/')), "/8");
    EXPECT_GE(std::stoi(counter), 2);

    const json won = State("won");
    EXPECT_TRUE(Active(won, "Canvas/Menu_Success"));
    EXPECT_TRUE(Active(won, L + "Battlefield/Flags/PlayerFlag"));
    EXPECT_FALSE(Active(won, L + "Battlefield/Flags/EnemyFlag"));
    EXPECT_NE(Stored().find(R"({"Level":1,"LastLevels":["Level_01"]})"), std::string::npos);
    EXPECT_EQ(Fields(won, "HumanSpawnManager", "HumanSpawnManager")["killedHuman"], 0);
}

TEST_F(BattleEndToEnd, ADeadSoldiersCashIsWorthTwentyToThePlayer) {
    // From 18 m the player kills the nearest soldiers, whose cash lands 3 m behind them, out of reach.
    Tap(0.3);
    Command(1.0, "set Player.PlayerStackingActor.playerHP 1000000000");
    Command(1.0, "set Player.PlayerStackingActor.damage 1000");
    Command(1.0, "teleport Player 56 0 -52");
    Dump(1.0, "before");
    Dump(3.5, "dropped");
    ASSERT_EQ(Run(3.6), 0) << output;
    const int before = Fields(State("before"), "PlayerManager", "PlayerManager")["cashCount"];
    const json dropped = State("dropped");
    const auto drops = All(dropped, "GoldDropActor");
    ASSERT_FALSE(drops.empty()) << "a soldier down leaves a bundle";
    EXPECT_EQ(drops[0]["tag"], "Collectible");
    EXPECT_EQ(Fields(dropped, "PlayerManager", "PlayerManager")["cashCount"], before);

    // The same run again (same seed), now stepping onto the first bundle.
    const json at = drops[0]["position"];
    Command(3.6, "teleport Player " + std::to_string(at[0].get<double>()) + " 0 " +
                     std::to_string(at[2].get<double>()));
    // One pickup at a time, each 0.2 s: a third of a second later exactly one has landed.
    Dump(3.6 + 0.34, "picked");
    output.clear();
    ASSERT_EQ(Run(4.0), 0) << output;
    EXPECT_EQ(Fields(State("picked"), "PlayerManager", "PlayerManager")["cashCount"].get<int>() - before, 20);
}

TEST_F(BattleEndToEnd, KTheInnerGroundAndThePlayersDeathThatFailsTheLevel) {
    Tap(0.3);
    // On the factory floor (inner ground) health is held at 4000: K's loss heals in its frame.
    Key(1.0, "K");
    Dump(1.2, "inner");
    // In the staging yard (plain ground, out of the soldiers' reach) K follows the tiers.
    Command(1.3, "teleport Player 68 0 20");
    for (int i = 0; i < 7; ++i) Key(1.6 + 0.2 * i, "K");
    Dump(3.5, "yard");  // the bar's last slide (0.6 s) has ended
    // On the battlefield the bullets finish the player.
    Command(3.6, "teleport Player 70 0 -77");
    Dump(30.0, "dead");
    ASSERT_EQ(Run(30.2), 0) << output;

    EXPECT_DOUBLE_EQ(Fields(State("inner"), "Player", "PlayerStackingActor")["playerHP"].get<double>(), 4000);
    const json yard = Fields(State("yard"), "Player", "PlayerStackingActor");
    EXPECT_TRUE(yard["readyToWarPlayer"].get<bool>());
    EXPECT_DOUBLE_EQ(yard["playerHP"].get<double>(), 950) << "4000 down the tiers to 1000, then 50";
    // The floating bar over the player's head shows it, out of the full 4000.
    const json bar = Fields(State("yard"), "Player/HpBar", "Slider");
    EXPECT_DOUBLE_EQ(bar["maxValue"].get<double>(), 4000);
    EXPECT_NEAR(bar["value"].get<double>(), 950, 1e-3);
    EXPECT_TRUE(Active(State("yard"), "Player/HpBar"));
    EXPECT_FALSE(Active(State("dead"), "Player/HpBar")) << "gone with the player";

    const json dead = State("dead");
    EXPECT_EQ((*Object(dead, "Player"))["tag"], "DeadPlayer");
    EXPECT_LE(Fields(dead, "Player", "PlayerStackingActor")["playerHP"].get<double>(), 0);
    EXPECT_TRUE(Active(dead, "Canvas/Menu_Fail"));
    EXPECT_FALSE(Active(dead, "Canvas/Menu_Success"));
    EXPECT_TRUE(Fields(dead, "HumanManager", "HumanManager")["levelFinish"].get<bool>());
    const json spawns = Fields(dead, "HumanSpawnManager", "HumanSpawnManager");
    EXPECT_EQ(spawns["killedHuman"], 0);
    EXPECT_EQ(spawns["spawningHumanCount"], 8) << "the game state reset";
    EXPECT_EQ(Stored().find(R"("LastLevels":["Level_01"])"), std::string::npos) << "nothing won";
}

TEST_F(BattleEndToEnd, AKilledSoldierIsReplacedFiveSecondsLaterWhileTheBudgetLasts) {
    Tap(0.3);
    // One enemy left in the budget; Level_01's west spawner runs TargetPos_1, 2, 5, 7 in turn.
    Command(1.0, "set HumanSpawnManager.HumanSpawnManager.spawningHumanCount 1");
    ShotAt(1.0, "PlayerBullet", 64, 1, -66);  // the infantry soldier on TargetPos_2
    Dump(1.2, "killed");
    // Its death is announced 1.3 s on (2.3 s); the spawner passes TargetPos_1, waits 5 s, then
    // sends a new soldier from itself to TargetPos_2 (7.3 s).
    Dump(7.1, "waiting");
    Dump(7.5, "refilled");
    // The budget is spent: the next soldier killed stays unreplaced.
    ShotAt(8.0, "PlayerBullet", 56, 1, -70);  // TargetPos_1's
    Dump(17.0, "spent");
    ASSERT_EQ(Run(17.1), 0) << output;

    const json killed = State("killed");
    EXPECT_TRUE(Position(killed, "TargetPos_2")["isAvailable"].get<bool>());
    EXPECT_TRUE(Position(killed, "TargetPos_2")["mySoldier"].is_null());
    EXPECT_EQ(Fields(killed, "HumanSpawnManager", "HumanSpawnManager")["killedHuman"], 1);

    const json waiting = State("waiting");
    EXPECT_TRUE(Position(waiting, "TargetPos_2")["isAvailable"].get<bool>()) << "not before its 5 s";
    EXPECT_EQ(Fields(waiting, "HumanSpawnManager", "HumanSpawnManager")["spawningHumanCount"], 1);

    const json refilled = State("refilled");
    EXPECT_FALSE(Position(refilled, "TargetPos_2")["isAvailable"].get<bool>()) << "claimed at the refill";
    EXPECT_EQ(Fields(refilled, "HumanSpawnManager", "HumanSpawnManager")["spawningHumanCount"], 0);
    int walking = 0;
    for (const json& h : All(refilled, "HumanActor"))
        if (h["spawned"].get<bool>()) {
            ++walking;
            EXPECT_NE(h["targetPosScript"].get<std::string>().find("TargetPos_2"), std::string::npos);
            EXPECT_LT(Distance(h["position"], json::array({58, 0, -107})), 3)
                << "it starts at the west spawner";
        }
    EXPECT_EQ(walking, 1);

    const json spent = State("spent");
    EXPECT_TRUE(Position(spent, "TargetPos_1")["isAvailable"].get<bool>()) << "no budget, no replacement";
    EXPECT_TRUE(Position(spent, "TargetPos_1")["mySoldier"].is_null());
    const json& second = Position(spent, "TargetPos_2");
    EXPECT_FALSE(second["mySoldier"].is_null()) << "the replacement has taken its place";
    EXPECT_EQ(Fields(spent, "HumanSpawnManager", "HumanSpawnManager")["killedHuman"], 2);
}

TEST_F(BattleEndToEnd, ALevelWhoseLastEnemyIsATankIsWon) {
    Tap(0.3);
    // The six soldiers and the west tank first; their deaths are all announced by 3.0 s.
    const double soldiers[][2] = {{56, -70}, {64, -66}, {76, -66}, {84, -70}, {60, -82}, {80, -82}};
    double t = 1.0;
    for (const auto& at : soldiers) {
        ShotAt(t, "PlayerBullet", at[0], 1, at[1]);
        t += 0.1;
    }
    ShotAt(t, "PlayerBullet", 64, 1, -94);
    Dump(4.0, "sevendown");
    // The east tank is the last enemy: its death is announced in the step its kill is counted,
    // but the level ends only once its wreck has shrunk away and dropped its cash (5.2 s on).
    ShotAt(4.1, "PlayerBullet", 76, 1, -94);
    Dump(9.0, "wreck");
    Dump(9.45, "dropped");  // the cash is out; the flags swap, then the menu opens
    Dump(10.5, "won");
    ASSERT_EQ(Run(10.6), 0) << output;

    const json seven = State("sevendown");
    EXPECT_EQ(Fields(seven, "Canvas/Menu_InGame/Pnl_Kills/Txt_HumanCount", "Text")["text"], "7/8");
    EXPECT_FALSE(Active(seven, "Canvas/Menu_Success"));
    const json wreck = State("wreck");
    EXPECT_EQ(Fields(wreck, "Canvas/Menu_InGame/Pnl_Kills/Txt_HumanCount", "Text")["text"], "8/8");
    EXPECT_FALSE(Active(wreck, "Canvas/Menu_Success")) << "the tank's cash has not dropped yet";
    const json dropped = State("dropped");
    EXPECT_FALSE(Active(dropped, "Canvas/Menu_Success"));
    int nearTank = 0;
    for (const json& d : All(dropped, "GoldDropActor"))
        if (Distance(d["position"], json::array({76, 0, -94})) < 8) ++nearTank;
    EXPECT_EQ(nearTank, 1) << "the last tank's cash lies by its wreck";
    const json won = State("won");
    EXPECT_TRUE(Active(won, "Canvas/Menu_Success")) << "the tank's kill filled the count";
    EXPECT_TRUE(Active(won, L + "Battlefield/Flags/PlayerFlag"));
    EXPECT_FALSE(Active(won, L + "Battlefield/Flags/EnemyFlag"));
    EXPECT_NE(Stored().find(R"({"Level":1,"LastLevels":["Level_01"]})"), std::string::npos);
}

TEST_F(BattleEndToEnd, AKilledRobotFallsAsARagdollAndLeavesItsSoul) {
    Tap(0.3);
    // A robot in the staging yard, out of the soldiers' reach, and one soldier's bullet for it.
    Command(1.0, "spawn templates/robots/Robot.json 68 0 20");
    Dump(1.1, "standing");
    ShotAt(1.2, "SoldierBullet", 68, 1, 20, 500);
    Dump(3.0, "fallen");
    Dump(5.3, "gone");
    ASSERT_EQ(Run(5.4), 0) << output;

    const std::vector<std::string> parts = {"Robot/Model/Hips", "Robot/Model/Hips/ArmL",
                                            "Robot/Model/Hips/ArmR", "Robot/Model/LegL", "Robot/Model/LegR"};
    const json standing = State("standing");
    for (const std::string& part : parts) {
        const json* o = Object(standing, part);
        ASSERT_NE(o, nullptr) << part;
        for (const json& c : (*o)["components"]) {
            if (c["type"] == "BoxCollider" || c["type"] == "Rigidbody") {
                EXPECT_FALSE(c["enabled"].get<bool>()) << part << " " << c["type"] << ": off while it lives";
            }
        }
    }
    EXPECT_TRUE(Active(standing, "Robot/Shadow"));
    const json fallen = State("fallen");
    EXPECT_FALSE(Fields(fallen, "Robot", "RobotActor")["isAlive"].get<bool>());
    EXPECT_FALSE(Active(fallen, "Robot/Shadow")) << "no disc left where it stood";
    for (const std::string& part : parts) {
        const json* o = Object(fallen, part);
        ASSERT_NE(o, nullptr) << part;
        for (const json& c : (*o)["components"]) {
            if (c["type"] == "BoxCollider") {
                EXPECT_TRUE(c["enabled"].get<bool>()) << part;
                EXPECT_FALSE(c["fields"]["isTrigger"].get<bool>()) << part;
            }
            if (c["type"] == "Rigidbody") {
                EXPECT_TRUE(c["enabled"].get<bool>()) << part;
                EXPECT_FALSE(c["fields"]["isKinematic"].get<bool>()) << part;
            }
        }
    }
    // Pushed backwards and down to the floor, the limbs still held at the hips.
    const json hipsBefore = (*Object(standing, "Robot/Model/Hips"))["position"];
    const json hips = (*Object(fallen, "Robot/Model/Hips"))["position"];
    EXPECT_LT(hips[1].get<double>(), hipsBefore[1].get<double>() - 0.3) << hips;
    EXPECT_LT(hips[2].get<double>(), -0.3) << "the push of -15 along its facing";
    for (const char* leg : {"Robot/Model/LegL", "Robot/Model/LegR"})
        EXPECT_LT(Distance((*Object(fallen, leg))["position"], hips), 0.6) << leg << " stays at the hips";

    const json gone = State("gone");
    EXPECT_EQ(Object(gone, "Robot"), nullptr) << "removed 4 s after its death";
    bool soul = false;
    for (const auto& o : gone["objects"])
        if (o["path"].get<std::string>().find("Soul") != std::string::npos) soul = true;
    EXPECT_TRUE(soul) << "its soul rises where it fell";
}

TEST_F(BattleEndToEnd, DumpsAnywhereInTheRunLeaveTheBattleAsItWas) {
    // A battle with a bit of everything: kills from 18 m whose cash lands out of reach, a robot
    // that falls as a ragdoll, the tanks, the rest of the field, a walk on the joystick; won by 40 s.
    Tap(0.3);
    Command(1.0, "set Player.PlayerStackingActor.playerHP 1000000000");
    Command(1.0, "set Player.PlayerStackingActor.damage 1000");
    Command(1.0, "teleport Player 56 0 -52");
    Command(1.0, "spawn templates/robots/Robot.json 68 0 20");
    ShotAt(1.2, "SoldierBullet", 68, 1, 20, 500);
    Command(4.0, "teleport Player 70 0 -90");
    Command(6.0, "teleport Player 70 0 -77");
    Pointer(8.0, "down", 200, 600);
    Pointer(8.05, "move", 400, 600);
    Pointer(9.5, "up", 400, 600);
    const json plain = timeline;
    // The state at the end of one play of `entries` from a fresh save.
    auto played = [&](const json& entries) {
        timeline = entries;
        FreshSave();
        output.clear();
        EXPECT_EQ(Play(41, {"--seed", "3", "--exec", "set LevelManager.tutorialLevels []", "--dump-state",
                            "end.json"}),
                  0)
            << output;
        return e2e::Read(dir / "end.json");
    };

    const std::string first = played(plain);
    ASSERT_FALSE(first.empty()) << output;
    const json end = json::parse(first);
    EXPECT_TRUE(Active(end, "Canvas/Menu_Success")) << "the timeline plays the battle to a win";
    EXPECT_EQ(Fields(end, "Canvas/Menu_InGame/Pnl_Kills/Txt_HumanCount", "Text")["text"], "8/8");
    EXPECT_EQ(e2e::FirstDifference(first, played(plain)), "") << "the same timeline played twice";

    // Again with dumps: one before every entry of the timeline (between the spawn and the set of
    // a shot too), one a frame while the level starts and the robot is spawned and shot, and one
    // every 1.5 s to the end.
    json observed = json::array();
    for (const json& e : plain) {
        observed.push_back({{"t", e["t"]}, {"command", "dump seen.json"}});
        observed.push_back(e);
    }
    for (int f = 15; f < 75; ++f) observed.push_back({{"t", f * kFrame}, {"command", "dump seen.json"}});
    for (double t = 2; t < 41; t += 1.5) observed.push_back({{"t", t}, {"command", "dump seen.json"}});
    const std::string withDumps = played(observed);
    EXPECT_EQ(e2e::FirstDifference(first, withDumps), "") << "dumps changed the battle";
    EXPECT_GE(State("seen")["time"].get<double>(), 39.0) << "the dumps were taken to the end";
}

}  // namespace

#endif
