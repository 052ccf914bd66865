// What the bot chooses from a look at the screen: arrows first, then lit buttons (the war's
// first), affordable pads with cash kept for robots, the line's zones in turn, cash drops away
// from enemies, the battle; a hurt player heals before anything else, and a zone that takes
// nothing is left alone.
#include "bot/Strategy.h"

#include <gtest/gtest.h>

namespace {

using bot::Goal;
using bot::Pad;
using bot::Sight;

Sight Factory(int cash) {
    Sight s;
    s.screen = bot::Screen::InGame;
    s.player = true;
    s.playerAt = {11.5f, 0, 38};
    s.health = s.maxHealth = 4000;
    s.cash = cash;
    const host::Vec3 zones[4] = {{8, 0, 66}, {8, 0, 47}, {8, 0, 27}, {8, 0, 10}};
    const char* names[4] = {"HeadCreatorZone", "BodyCreatorZone", "ArmCreatorZone", "LegCreatorZone"};
    for (int k = 0; k < 4; ++k) {
        s.zones[k].name = names[k];
        s.zones[k].at = zones[k];
        s.zones[k].present = s.zones[k].priceShown = true;
        s.zones[k].price = 10;
    }
    const host::Vec3 buttons[3] = {{15, 0, 6}, {15, 0, 36}, {53, 0, 31}};
    for (int b = 0; b < 3; ++b) {
        s.buttons[b].at = buttons[b];
        s.buttons[b].present = true;
    }
    return s;
}

Pad PadAt(const char* name, host::Vec3 at, int price) {
    Pad p;
    p.name = name;
    p.at = at;
    p.present = p.priceShown = true;
    p.price = price;
    return p;
}

TEST(StrategyTest, FirstChoiceFromOneLook) {
    struct Case {
        const char* what;
        Sight sight;
        Goal::Kind kind;
        int index;
    };
    std::vector<Case> cases;
    cases.push_back({"cash for parts: the head zone first", Factory(500), Goal::Kind::Zone, Sight::kHead});
    {
        Sight s = Factory(500);
        s.zoneArrow[Sight::kArm] = true;
        cases.push_back({"a tutorial arrow over a zone", s, Goal::Kind::Zone, Sight::kArm});
    }
    {
        Sight s = Factory(500);
        s.buttons[Sight::kGym].lit = s.buttons[Sight::kAction].lit = true;
        cases.push_back({"lit buttons, the war's first", s, Goal::Kind::Button, Sight::kAction});
    }
    {
        Sight s = Factory(500);
        s.zones[Sight::kHead].full = true;
        cases.push_back({"a full line's zone is passed over", s, Goal::Kind::Zone, Sight::kBody});
    }
    {
        Sight s = Factory(0);
        s.enemies.push_back({{}, {70, 0, -40}, bot::EnemyKind::Infantry, true});
        cases.push_back({"no cash: to the battle", s, Goal::Kind::Fight, 0});
    }
    {
        Sight s = Factory(0);
        s.enemies.push_back({{}, {70, 0, -40}, bot::EnemyKind::Infantry, true});
        s.cashDrops = {{60, 0, -10}, {70, 0, -38}};
        cases.push_back({"a drop away from the enemies", s, Goal::Kind::Drop, 0});
    }
    for (const Case& c : cases) {
        bot::Strategy strategy;
        const Goal& g = strategy.Choose(c.sight, 1);
        EXPECT_EQ(g.kind, c.kind) << c.what << ": " << bot::GoalName(g.kind);
        EXPECT_EQ(g.index, c.index) << c.what;
    }
}

// Pays the zones in turn, standing on each until its price goes out, until `parts` parts are paid.
void PayParts(bot::Strategy& strategy, Sight& s, int parts, double& now) {
    for (int paid = 0; paid < parts; ++paid) {
        const Goal& g = strategy.Choose(s, now);
        ASSERT_EQ(g.kind, Goal::Kind::Zone) << "part " << paid;
        const int k = g.index;
        s.playerAt = s.zones[k].at;
        strategy.Choose(s, now += 0.1);  // arrived
        s.zones[k].price = 4;
        strategy.Choose(s, now += 0.5);
        s.zones[k].priceShown = false;  // paid up: the zone rests
        strategy.Choose(s, now += 0.5);
        s.zones[k].priceShown = true;
        s.zones[k].price = 10;
    }
}

TEST(StrategyTest, PadsOnlyWithCashLeftForRobotsAndTheHelperFirst) {
    bot::Strategy strategy;
    Sight s = Factory(450);
    s.upgrades = {PadAt("GymUpgradeZone", {15, 0, 20}, 400), PadAt("HelperZone", {15, 0, 72}, 200)};
    double now = 1;
    PayParts(strategy, s, bot::Strategy::kPartsFirst, now);
    EXPECT_EQ(strategy.Choose(s, now += 1).pad, "HelperZone");
    bot::Strategy poorer;
    Sight t = Factory(450);
    t.upgrades = s.upgrades;
    t.cash = 250;
    t.upgrades[1].price = 200;  // 250 - 200 < the cash kept for robots
    now = 1;
    PayParts(poorer, t, bot::Strategy::kPartsFirst, now);
    EXPECT_EQ(poorer.Choose(t, now += 1).kind, Goal::Kind::Zone);
}

TEST(StrategyTest, TheLineGetsItsFirstPartsBeforeAnyUpgradeEvenUnderATutorialArrow) {
    // The second tutorial opens with arrows over the pads; paying them first leaves no cash
    // for robots, and the player alone wins the level.
    bot::Strategy strategy;
    Sight s = Factory(600);
    s.upgrades = {PadAt("GymUpgradeZone", {15, 0, 20}, 400), PadAt("HelperZone", {15, 0, 72}, 200)};
    s.upgradeArrows = {s.upgrades[0].at};
    double now = 1;
    PayParts(strategy, s, bot::Strategy::kPartsFirst, now);  // every pick is a zone
    const Goal& g = strategy.Choose(s, now += 1);
    EXPECT_EQ(g.kind, Goal::Kind::Pad);
    EXPECT_EQ(g.pad, "GymUpgradeZone") << "then the arrow";
    // A level without a line to pay (every zone full) may upgrade at once.
    bot::Strategy full;
    Sight f = Factory(600);
    f.upgrades = s.upgrades;
    for (Pad& z : f.zones) z.full = true;
    EXPECT_EQ(full.Choose(f, 1).kind, Goal::Kind::Pad);
}

TEST(StrategyTest, AHurtPlayerOnTheFieldHealsFirstAndWaitsForAFullBar) {
    bot::Strategy strategy;
    Sight s = Factory(500);
    s.playerAt = {70, 0, -20};
    s.health = 1000;
    s.buttons[Sight::kAction].lit = true;
    EXPECT_EQ(strategy.Choose(s, 1).kind, Goal::Kind::Heal);
    s.playerAt = {36, 0, 34};  // in the hall, the bar still filling
    s.health = 2000;
    EXPECT_EQ(strategy.Choose(s, 2).kind, Goal::Kind::Heal);
    s.health = 4000;
    EXPECT_EQ(strategy.Choose(s, 3).kind, Goal::Kind::Button);
}

TEST(StrategyTest, AZoneThatTakesNothingIsLeftForTheNext) {
    bot::Strategy strategy;
    Sight s = Factory(500);
    s.playerAt = s.zones[Sight::kHead].at;  // standing on it
    ASSERT_EQ(strategy.Choose(s, 1).index, Sight::kHead);
    strategy.Choose(s, 1.1);  // the arrival is seen at a look
    // The price never moves (the tutorial has shut the zone).
    const Goal& g = strategy.Choose(s, 4.5);
    EXPECT_EQ(g.kind, Goal::Kind::Zone);
    EXPECT_EQ(g.index, Sight::kBody);
}

TEST(StrategyTest, APaidZoneHandsOnToTheNextKind) {
    bot::Strategy strategy;
    Sight s = Factory(500);
    s.playerAt = s.zones[Sight::kHead].at;
    strategy.Choose(s, 1);
    strategy.Choose(s, 1.1);
    s.zones[Sight::kHead].price = 4;
    strategy.Choose(s, 1.7);
    s.zones[Sight::kHead].priceShown = false;  // paid up: the zone rests
    const Goal& g = strategy.Choose(s, 2.2);
    EXPECT_EQ(g.kind, Goal::Kind::Zone);
    EXPECT_EQ(g.index, Sight::kBody);
}

// The tutorial's arrow can stay over the war's button after the robots it sent have fallen:
// once the player stood there unlit with no robot about, the line is paid for the next ones,
// and the arrow is followed again when a robot is about (or the button lights).
TEST(StrategyTest, AnArrowedButtonThatCannotFireWaitsForTheNextRobot) {
    bot::Strategy strategy;
    Sight s = Factory(300);
    s.buttonArrow[Sight::kAction] = true;
    s.playerAt = s.buttons[Sight::kAction].at;
    ASSERT_EQ(strategy.Choose(s, 1).kind, Goal::Kind::Button);
    strategy.Choose(s, 1.1);
    const Goal next = strategy.Choose(s, 2.5);  // unlit for more than a second
    ASSERT_EQ(next.kind, Goal::Kind::Zone) << bot::GoalName(next.kind);

    // On the zone, the cash spent: a robot is about, and the arrow leads again.
    s.playerAt = s.zones[next.index].at;
    strategy.Choose(s, 3);
    bot::Robot robot;
    robot.alive = true;
    s.robots.push_back(robot);
    s.cash = 0;
    EXPECT_EQ(strategy.Choose(s, 3.1).kind, Goal::Kind::Button);

    // With a robot about, an unlit arrowed button is waited at as before.
    s.playerAt = s.buttons[Sight::kAction].at;
    strategy.Choose(s, 31);
    strategy.Choose(s, 31.1);
    const Goal& again = strategy.Choose(s, 32.5);
    EXPECT_EQ(again.kind, Goal::Kind::Button);
    EXPECT_EQ(again.index, Sight::kAction);
}

}  // namespace
