// The score of a level from what the bot sees: it begins with the in-game screen and ends with
// the success or the fail menu; robots count once each, enemies count when they fall or vanish
// from the field (by kind), cash in and out, and a pad whose price goes out counts as bought.
#include "bot/Scorekeeper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/core/World.h"

namespace {

using bot::Enemy;
using bot::EnemyKind;
using bot::Pad;
using bot::Screen;
using bot::Sight;

class ScorekeeperTest : public ::testing::Test {
protected:
    Sight Playing(int cash) {
        Sight s;
        s.screen = Screen::InGame;
        s.player = true;
        s.level = "Level_01";
        s.cash = cash;
        return s;
    }
    host::GameObject& Object(const char* name) { return world.CreateObject(name); }

    host::World world;
    bot::Scorekeeper score;
};

TEST_F(ScorekeeperTest, ALevelRunsFromItsInGameScreenToItsMenu) {
    Sight home;
    home.screen = Screen::Home;
    EXPECT_FALSE(score.Observe(home, 1));
    EXPECT_FALSE(score.playing());
    EXPECT_FALSE(score.Observe(Playing(500), 2));
    EXPECT_TRUE(score.playing());
    Sight won = Playing(500);
    won.screen = Screen::Success;
    EXPECT_TRUE(score.Observe(won, 182.5));
    ASSERT_EQ(score.report().levels.size(), 1u);
    EXPECT_EQ(score.report().levels[0].name, "Level_01");
    EXPECT_TRUE(score.report().levels[0].won);
    EXPECT_DOUBLE_EQ(score.report().levels[0].seconds, 180.5);
    EXPECT_EQ(score.report().levels[0].deaths, 0);

    score.Observe(Playing(500), 190);
    Sight lost = Playing(0);
    lost.screen = Screen::Fail;
    EXPECT_TRUE(score.Observe(lost, 200));
    ASSERT_EQ(score.report().levels.size(), 2u);
    EXPECT_FALSE(score.report().levels[1].won);
    EXPECT_EQ(score.report().levels[1].deaths, 1) << "a level is lost by the player's death";
}

TEST_F(ScorekeeperTest, CashInAndOutRobotsOnceEachAndPadsPaidOff) {
    host::GameObject& r1 = Object("Robot");
    host::GameObject& r2 = Object("Robot");
    Sight s = Playing(500);
    Pad gym;
    gym.name = "GymUpgradeZone";
    gym.present = gym.priceShown = true;
    gym.price = 400;
    s.upgrades = {gym};
    score.Observe(s, 0);
    s.cash = 460;  // four parts paid
    s.robots = {{&r1, {}, true}};
    score.Observe(s, 1);
    s.cash = 480;  // a drop picked up
    s.robots = {{&r1, {}, true}, {&r2, {}, true}};
    score.Observe(s, 2);
    s.cash = 80;
    s.upgrades[0].priceShown = false;  // paid off: the price goes out
    score.Observe(s, 3);
    score.Observe(s, 4);
    s.screen = Screen::Success;
    score.Observe(s, 5);
    const bot::LevelRecord& r = score.report().levels.at(0);
    EXPECT_EQ(r.cashSpent, 440);
    EXPECT_EQ(r.cashCollected, 20);
    EXPECT_EQ(r.robotsBuilt, 2);
    ASSERT_EQ(r.upgrades.size(), 1u);
    EXPECT_EQ(r.upgrades[0], "GymUpgradeZone");
}

TEST_F(ScorekeeperTest, EnemiesCountByKindWhenTheyFallOrLeaveTheField) {
    host::GameObject& infantry = Object("Infantry");
    host::GameObject& heavy = Object("Heavy");
    host::GameObject& tank = Object("Tank");
    host::GameObject& never = Object("Infantry");
    Sight s = Playing(500);
    s.enemies = {{&infantry, {}, EnemyKind::Infantry, true},
                 {&heavy, {}, EnemyKind::Heavy, true},
                 {&tank, {}, EnemyKind::Tank, true},
                 {&never, {}, EnemyKind::Infantry, false}};  // seen only dead: not this level's kill
    score.Observe(s, 0);
    s.enemies[0].alive = false;  // falls
    score.Observe(s, 1);
    score.Observe(s, 2);                     // still lying there: counted once
    s.enemies.erase(s.enemies.begin() + 2);  // the tank is gone between two looks
    s.enemies[1].alive = false;
    score.Observe(s, 3);
    s.screen = Screen::Success;
    score.Observe(s, 4);
    const auto& kills = score.report().levels.at(0).kills;
    EXPECT_EQ(kills.at("infantry"), 1);
    EXPECT_EQ(kills.at("heavy"), 1);
    EXPECT_EQ(kills.at("tank"), 1);
    EXPECT_EQ(kills.size(), 3u);
}

TEST_F(ScorekeeperTest, TheReportAddsUpTheLevels) {
    bot::PlayReport report;
    bot::LevelRecord a, b;
    a.name = "Tutorial_01";
    a.won = true;
    a.seconds = 200;
    a.robotsBuilt = 5;
    a.kills = {{"infantry", 4}, {"tank", 2}};
    a.cashSpent = 200;
    b.name = "Tutorial_02";
    b.seconds = 100;
    b.robotsBuilt = 3;
    b.deaths = 1;
    b.kills = {{"infantry", 2}};
    b.upgrades = {"HelperZone"};
    report.levels = {a, b};
    const nlohmann::json j = report.ToJson();
    ASSERT_EQ(j["levels"].size(), 2u);
    EXPECT_EQ(j["levels"][0]["result"], "won");
    EXPECT_EQ(j["levels"][1]["result"], "lost");
    EXPECT_EQ(j["totals"]["won"], 1);
    EXPECT_EQ(j["totals"]["lost"], 1);
    EXPECT_EQ(j["totals"]["robotsBuilt"], 8);
    EXPECT_EQ(j["totals"]["kills"]["infantry"], 6);
    EXPECT_EQ(j["totals"]["kills"]["tank"], 2);
    EXPECT_EQ(j["totals"]["deaths"], 1);
    EXPECT_EQ(j["totals"]["upgradesBought"], 1);
    EXPECT_DOUBLE_EQ(j["totals"]["seconds"].get<double>(), 300);
}

}  // namespace
