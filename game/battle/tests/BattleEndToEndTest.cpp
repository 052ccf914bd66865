// The real program, headless, on the real main scene: Play fills the battlefield, the player's
// shots kill soldiers and tanks, dead enemies drop cash worth 20, the last kill wins the level
// (success menu, the stored level number rises), and the player's death fails it and resets the
// battle's state; K hurts by the tier rule and the inner ground heals.
#include <gtest/gtest.h>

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
};

TEST_F(BattleEndToEnd, ThePlayersShotsKillEveryEnemyAndWinTheLevel) {
    Tap(0.3);
    Dump(0.8, "filled");
    // The player stands amid the battlefield, kept alive and made deadly; the tanks go first.
    Command(1.0, "set Player.PlayerStackingActor.playerHP 1000000000");
    Command(1.0, "set Player.PlayerStackingActor.damage 1000");
    Command(1.0, "teleport Player 70 0 -58");
    Dump(3.0, "tanksdown");
    Command(3.1, "teleport Player 70 0 -45");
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
    Command(1.0, "teleport Player 56 0 -20");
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
    Command(3.6, "teleport Player 70 0 -45");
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

}  // namespace

#endif
