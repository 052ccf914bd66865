// Soldier spawning and the level's end: positions filled at Play, refills every 5 s from the
// budget, the counter, a fallen soldier's drop and removal, and the win on the last kill whichever
// kind of enemy fell last.
#include <gtest/gtest.h>

#include "game/battle/AttackFieldHolder.h"
#include "game/battle/tests/BattleWorld.h"
#include "game/common/CustomManagerEvents.h"
#include "host/tween/Tweens.h"

namespace battletest {
namespace {

// Templates live in the storage scene and would be found too, so they are left out. A fallen
// soldier counts until it is destroyed. The pointers go stale at that moment, so tests call this
// again after letting time pass.
std::vector<HumanActor*> Soldiers(BattleWorld& w) {
    std::vector<HumanActor*> out;
    for (HumanActor* h : w.All<HumanActor>())
        if (h->gameObject().sceneId() != w.storage) out.push_back(h);
    return out;
}

// Post b takes both a soldier and a tank, and the taken post gets nobody, so two free posts make
// three enemies. The budget falls from 5 to 2 while the counter's total stays at 5.
TEST(Spawning, PlayFillsEveryFreePositionOnTheSpot) {
    BattleWorld w(5);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    HumanTargetPositionActor& b = w.Position({60, 0, 0}, true, true);
    HumanTargetPositionActor& taken = w.Position({70, 0, 0}, true);
    taken.isAvailable = false;
    w.Spawner({100, 0, 0}, {&a, &b, &taken});
    w.Frames(1);
    w.Play();
    w.Frames(1);
    auto soldiers = Soldiers(w);
    ASSERT_EQ(soldiers.size(), 2u);
    for (HumanActor* s : soldiers) {
        // False marks a soldier placed straight on its post at Play; one sent out later from the
        // spawner has it true.
        EXPECT_FALSE(s->spawned);
        EXPECT_EQ(s->transform().parent(), &w.level->transform());
        EXPECT_NEAR(s->transform().eulerAngles().y, 180, 0.01f);
    }
    EXPECT_EQ(soldiers[0]->targetPosScript.Get(), &a);
    EXPECT_EQ(host::Distance(soldiers[0]->transform().position(), {50, 0, 0}), 0);
    EXPECT_FALSE(a.isAvailable);
    EXPECT_FALSE(b.isAvailable);
    ASSERT_EQ(w.All<EnemyVehicle>().size(), 1u);
    EXPECT_EQ(w.All<EnemyVehicle>()[0]->targetPosScript.Get(), &b);
    EXPECT_EQ(w.spawns->spawningHumanCount, 5 - 3) << "each enemy lowers the budget at its begin";
    EXPECT_EQ(w.spawns->humanCount->text, "0/5");
    EXPECT_EQ(w.enemies->EnemyList.size(), 3u);
}

// Play spends one of the budget of 3 and the replacement another, which leaves 1. The kill is
// counted and the post freed within TakeDamage, but the refill waits for the announcement, so the
// soldier count reads 1 both before and after the exchange.
TEST(Spawning, AKilledSoldierIsReplacedFromTheSpawnerWhileTheBudgetLasts) {
    BattleWorld w(3);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    w.Spawner({100, 0, 0}, {&a});
    w.Frames(1);
    w.Play();
    w.Frames(1);
    ASSERT_EQ(Soldiers(w).size(), 1u);
    Soldiers(w)[0]->TakeDamage(150);
    EXPECT_TRUE(a.isAvailable);
    EXPECT_FLOAT_EQ(w.spawns->killedHuman, 1);
    EXPECT_EQ(w.spawns->humanCount->text, "1/3");
    w.Seconds(1.2f);
    EXPECT_EQ(Soldiers(w).size(), 1u) << "the dead one stays until its announcement";
    w.Seconds(0.2f);
    auto fresh = Soldiers(w);
    ASSERT_EQ(fresh.size(), 1u) << "announced at 1.3 s, then a new one from the spawner at once";
    EXPECT_TRUE(fresh[0]->spawned);
    EXPECT_TRUE(fresh[0]->shieldMode);
    // The replacement starts at the spawner and has the post only as its destination, unlike a
    // soldier placed at Play.
    EXPECT_EQ(host::Distance(fresh[0]->transform().position(), {100, 0, 0}), 0);
    EXPECT_EQ(fresh[0]->navmeshAget->destination(), (host::Vec3{50, 0, 0}));
    EXPECT_FALSE(a.isAvailable) << "claimed when filled";
    EXPECT_EQ(w.spawns->spawningHumanCount, 1);
    EXPECT_EQ(w.spawns->humanCount->text, "1/3");
}

TEST(Spawning, ARoundWaitsFiveSecondsAfterEachPosition) {
    BattleWorld w(10);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    HumanTargetPositionActor& b = w.Position({60, 0, 0}, true);
    HumanPositionFindActor& spawner = w.Spawner({100, 0, 0}, {&a, &b});
    w.Frames(1);
    w.spawns->spawningHumanCount = 10;
    // The round is started directly, without Play, which would have filled both posts at once. The
    // first post is filled immediately and the second after the 5 s wait, between the checks at
    // about 4.8 s and 5.1 s.
    spawner.KoTest();
    w.Frames(1);
    EXPECT_EQ(Soldiers(w).size(), 1u);
    w.Seconds(4.8f);
    EXPECT_EQ(Soldiers(w).size(), 1u);
    w.Seconds(0.3f);
    EXPECT_EQ(Soldiers(w).size(), 2u);
}

TEST(Spawning, RoundsRunningAtOnceSpendNoMoreThanTheBudget) {
    // Two soldiers at Play, one left in the budget; both die in one step, so two rounds start
    // together when their deaths are announced.
    BattleWorld w(3);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    HumanTargetPositionActor& b = w.Position({60, 0, 0}, true);
    w.Spawner({100, 0, 0}, {&a, &b});
    w.Frames(1);
    w.Play();
    w.Frames(1);
    ASSERT_EQ(w.spawns->spawningHumanCount, 1);
    for (HumanActor* s : Soldiers(w)) s->TakeDamage(500);
    // The deaths are announced at 1.3 s. Even a round that waits 5 s after each of the two posts
    // is over by 11.3 s, so a soldier beyond the budget would have appeared by now.
    w.Seconds(12);
    EXPECT_EQ(Soldiers(w).size(), 1u) << "one enemy was left to make";
    EXPECT_EQ(w.spawns->spawningHumanCount, 0);
    EXPECT_NE(a.isAvailable, b.isAvailable) << "one post refilled, the other left free";
}

TEST(Spawning, NoBudgetNoRound) {
    BattleWorld w(0);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    HumanPositionFindActor& spawner = w.Spawner({100, 0, 0}, {&a});
    w.Frames(1);
    spawner.KoTest();
    // Longer than one 5 s wait, so a round that only started late would be noticed as well.
    w.Seconds(6);
    EXPECT_TRUE(Soldiers(w).empty());
}

// The third kill goes past the total of 2 and must change neither the number nor the text. Whole
// numbers are shown without decimals, while 2.5 keeps its fraction.
TEST(LevelEnd, KillsAreCappedAtTheTotalAndShownInShortestForm) {
    BattleWorld w(2);
    w.Frames(1);
    w.Play();
    w.spawns->HumanKilled();
    w.spawns->HumanKilled();
    w.spawns->HumanKilled();
    EXPECT_FLOAT_EQ(w.spawns->killedHuman, 2);
    EXPECT_EQ(w.spawns->humanCount->text, "2/2");
    EXPECT_EQ(HumanSpawnManager::CounterText(2.5f, 12), "2.5/12");
}

TEST(LevelEnd, TheLastSoldiersAnnouncementSwapsTheFlagsAndWins) {
    BattleWorld w(1);
    host::GameObject& flag = w.world.CreateObject("Flag", w.level);
    host::GameObject& newFlag = w.world.CreateObject("NewFlag", w.level);
    w.spawns->flag = flag.ref();
    w.spawns->newFlag = newFlag.ref();
    // The new flag starts hidden so that the swap can be seen on both objects.
    newFlag.SetActive(false);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    w.Spawner({100, 0, 0}, {&a});
    w.Frames(1);
    w.Play();
    w.Frames(1);
    Soldiers(w)[0]->TakeDamage(500);
    // The soldier's announcement comes at 1.3 s: at 1.2 s nothing has finished, and at 1.8 s the
    // win is recorded and the kill count is back at 0.
    w.Seconds(1.2f);
    EXPECT_TRUE(w.recorder->finishes.empty());
    w.Seconds(0.6f);
    ASSERT_EQ(w.recorder->finishes.size(), 1u);
    EXPECT_TRUE(w.recorder->finishes[0].first);
    EXPECT_FLOAT_EQ(w.recorder->finishes[0].second, 0.2f);
    EXPECT_FALSE(flag.activeSelf());
    EXPECT_TRUE(newFlag.activeSelf());
    EXPECT_NEAR(newFlag.transform().localPosition().y, 1.7f, 0.01f);
    EXPECT_FALSE(w.queues->canAdd);
    EXPECT_FLOAT_EQ(w.spawns->killedHuman, 0);
}

// Gives the first tank outside the storage scene, or null when there is none, so callers that rely
// on one must check.
EnemyVehicle* Tank(BattleWorld& w) {
    for (EnemyVehicle* v : w.All<EnemyVehicle>())
        if (v->gameObject().sceneId() != w.storage) return v;
    return nullptr;
}

// Cash bundles dropped by the fallen, made from a template named "Cash".
int Drops(BattleWorld& w) {
    int n = 0;
    for (const host::GameObject* o : w.level->children())
        if (o->name() == "Cash") ++n;
    return n;
}
// Call this before the kill whose drop is to be counted; without a template there is no "Cash"
// object to find.
void GiveCashTemplate(BattleWorld& w) {
    host::GameObject& cash = w.world.CreateObjectInScene("Cash", w.storage);
    w.humans->cashEnemy = {"templates/Cash.json", cash.ref()};
}

// One soldier spawned at Play onto the one position, with a cash template for its drop.
HumanActor* OneSoldierInPlay(BattleWorld& w) {
    GiveCashTemplate(w);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    w.Spawner({100, 0, 0}, {&a});
    w.Frames(1);
    w.Play();
    w.Frames(1);
    const std::vector<HumanActor*> soldiers = Soldiers(w);
    return soldiers.size() == 1 ? soldiers[0] : nullptr;
}

// A fallen soldier's soul and cash drop 0.5 s after its fall and it goes 0.8 s after that; when
// the player has fallen meanwhile (the level is over), nothing drops and the soldier stays.
TEST(SoldierDeath, TheDropAndTheRemovalFollowTheFallUnlessTheLevelEndedFirst) {
    for (bool levelEnds : {false, true}) {
        SCOPED_TRACE(levelEnds ? "the level ends at 0.2 s" : "the level goes on");
        BattleWorld w(3);
        HumanActor* fighting = OneSoldierInPlay(w);
        ASSERT_NE(fighting, nullptr);
        HumanActor& soldier = *fighting;
        // The soldier is destroyed during the test when the level goes on, so its survival is read
        // through this reference and not through the soldier itself.
        const host::Ref<host::GameObject> body = soldier.gameObjectRef();
        soldier.TakeDamage(500);
        w.Seconds(0.2f);
        if (levelEnds) w.humans->levelFinish = true;
        // The checks fall at 0.45 s and 0.55 s, either side of the drop at 0.5 s, then at 1.25 s
        // and 1.4 s, either side of the removal at 1.3 s.
        w.Seconds(0.25f);
        EXPECT_FALSE(soldier.soul);
        EXPECT_EQ(Drops(w), 0);
        w.Seconds(0.1f);
        EXPECT_EQ(soldier.soul, !levelEnds);
        EXPECT_EQ(Drops(w), levelEnds ? 0 : 1);
        w.Seconds(0.7f);
        EXPECT_TRUE(body.alive()) << "1.25 s after the fall";
        w.Seconds(0.15f);
        EXPECT_EQ(body.alive(), levelEnds) << "1.4 s after the fall";
    }
}

// The dropped weapon outlives its soldier: it shrinks away 5 s after the fall and is destroyed.
TEST(SoldierDeath, TheDroppedWeaponShrinksAwayFiveSecondsAfterTheFall) {
    for (bool body : {true, false}) {
        SCOPED_TRACE(body ? "a weapon with a rigid body" : "a weapon without one");
        BattleWorld w(3);
        HumanActor* fighting = OneSoldierInPlay(w);
        ASSERT_NE(fighting, nullptr);
        HumanActor& soldier = *fighting;
        // The weapon starts as the soldier's child and must move to the level during the fall, or
        // it would be destroyed with the soldier at 1.3 s.
        host::GameObject& gun = w.world.CreateObject("Weapon", &soldier.gameObject());
        if (body) gun.AddComponent<host::Rigidbody>()->isKinematic = true;
        soldier.weapon = gun.ref();
        const host::Ref<host::GameObject> weapon = gun.ref();
        soldier.TakeDamage(500);
        EXPECT_EQ(gun.transform().parent(), &w.level->transform()) << "left on the level";
        // Read at 4.9 s, 5.28 s and 5.35 s: still full size, then under half size, then gone. The
        // shrinking therefore takes about 0.3 s from the 5 s mark.
        w.Seconds(4.9f);
        ASSERT_TRUE(weapon.alive());
        EXPECT_NEAR(weapon->transform().localScale().x, 1, 1e-4f) << "the soldier has gone, its weapon not";
        w.Seconds(0.38f);
        ASSERT_TRUE(weapon.alive());
        EXPECT_LT(weapon->transform().localScale().x, 0.5f) << "shrinking";
        w.Seconds(0.07f);
        EXPECT_FALSE(weapon.alive()) << "5.35 s after the fall";
    }
}

// The tank stops being alive and frees its post at the kill, but the win waits for the drop about
// 5.2 s later, between the checks at 5.1 s and 5.4 s. The budget of 1 is already spent, so no
// replacement comes.
TEST(LevelEnd, ALevelWhoseLastEnemyIsAVehicleEndsOnceItsCashHasDropped) {
    BattleWorld w(1);
    GiveCashTemplate(w);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, false, true);
    w.Spawner({100, 0, 0}, {&a});
    w.Frames(1);
    w.Play();
    w.Frames(1);
    EnemyVehicle* tank = Tank(w);
    ASSERT_NE(tank, nullptr);
    tank->TakeDamage(1000);
    EXPECT_FALSE(tank->isAlive);
    EXPECT_TRUE(a.isAvailable);
    w.Seconds(5.1f);
    EXPECT_TRUE(w.recorder->finishes.empty()) << "its wreck has not shrunk away and dropped yet";
    w.Seconds(0.3f);
    ASSERT_EQ(w.recorder->finishes.size(), 1u);
    EXPECT_TRUE(w.recorder->finishes[0].first);
    EXPECT_EQ(Drops(w), 1);
}

// The count reaches the total with a kill whose victim is still falling: an earlier victim's
// announcement does not end the level, the last one's own end (after its drop) does.
TEST(LevelEnd, AnEarlierAnnouncementWaitsForTheLastVictimsDrop) {
    // Both notYet and wonBy count from the first kill, so the waits below subtract the time
    // already passed. For the soldier case these are 1.0 s, 0.45 s and 0.95 s.
    struct Case {
        const char* name;
        bool lastIsTank;
        float lastKillAt;  // after the first soldier's kill
        float notYet;      // seconds after the first kill: not won
        float wonBy;
    };
    const Case cases[] = {
        // The soldier killed first announces at 1.3 s, the last soldier drops at 1.5 s.
        {"soldier", false, 1.0f, 1.45f, 2.4f},
        // The tank's drop comes 5.2 s after its kill.
        {"tank", true, 0.1f, 5.1f, 5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld w(2);
        GiveCashTemplate(w);
        HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
        // Post b takes either a soldier or a tank, never both, so each case has exactly two
        // enemies for its total of 2.
        HumanTargetPositionActor& b = w.Position({60, 0, 0}, !c.lastIsTank, c.lastIsTank);
        w.Spawner({100, 0, 0}, {&a, &b});
        w.Frames(1);
        w.Play();
        w.Frames(1);
        auto soldiers = Soldiers(w);
        ASSERT_EQ(soldiers.size(), c.lastIsTank ? 1u : 2u);
        soldiers[0]->TakeDamage(500);
        w.Seconds(c.lastKillAt);
        if (c.lastIsTank)
            Tank(w)->TakeDamage(1000);
        else
            soldiers[1]->TakeDamage(500);
        // In the soldier case the count is already 2 of 2 when the first victim announces at 1.3
        // s, which is the moment a win by count alone would come too early. The last soldier falls
        // at 1.0 s, drops at 1.5 s and ends the level at about 2.3 s.
        w.Seconds(c.notYet - c.lastKillAt);
        EXPECT_TRUE(w.recorder->finishes.empty()) << "ended before the last victim's drop";
        w.Seconds(c.wonBy - c.notYet);
        ASSERT_EQ(w.recorder->finishes.size(), 1u);
        EXPECT_TRUE(w.recorder->finishes[0].first);
        EXPECT_EQ(Drops(w), 2) << "both dropped their cash";
    }
}

// Filling posts at Play is not held back by the budget, so two soldiers stand for a total of 1.
// The first kill completes the counter, yet the win also needs the second soldier to fall.
TEST(LevelEnd, EnemiesBeyondTheCountMustFallToo) {
    // Two posts filled at Play for a level of one enemy.
    BattleWorld w(1);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    HumanTargetPositionActor& b = w.Position({60, 0, 0}, true);
    w.Spawner({100, 0, 0}, {&a, &b});
    w.Frames(1);
    w.Play();
    w.Frames(1);
    auto soldiers = Soldiers(w);
    ASSERT_EQ(soldiers.size(), 2u);
    soldiers[0]->TakeDamage(500);
    w.Seconds(2);
    EXPECT_EQ(w.spawns->humanCount->text, "1/1");
    EXPECT_TRUE(w.recorder->finishes.empty()) << "won with an enemy standing";
    soldiers[1]->TakeDamage(500);
    w.Seconds(2);
    EXPECT_EQ(w.recorder->finishes.size(), 1u);
}

TEST(LevelEnd, WithoutABarTheTotalIsTheLevelsCountAtPlay) {
    BattleWorld w(3);
    // With no bar to take the total from, it must be fixed at Play, before the placed soldiers use
    // up the budget. Read afterwards it would be 0 and not 3.
    w.spawns->progressBar = nullptr;
    std::vector<HumanTargetPositionActor*> posts;
    for (float x : {50.0f, 60.0f, 70.0f}) posts.push_back(&w.Position({x, 0, 0}, true));
    w.Spawner({100, 0, 0}, posts);
    w.Frames(1);
    w.Play();
    w.Frames(1);
    EXPECT_EQ(w.spawns->spawningHumanCount, 0) << "all three placed";
    Soldiers(w)[0]->TakeDamage(500);
    EXPECT_EQ(w.spawns->humanCount->text, "1/3");
    w.Seconds(2);
    EXPECT_TRUE(w.recorder->finishes.empty()) << "one kill of three";
    // The first victim has been removed by now and the empty budget allows no refill, so this list
    // holds just the two that remain.
    for (HumanActor* s : Soldiers(w)) s->TakeDamage(500);
    w.Seconds(2);
    EXPECT_EQ(w.spawns->humanCount->text, "3/3");
    EXPECT_EQ(w.recorder->finishes.size(), 1u);
}

// No posts exist, so no enemy is standing and only the count of 1 out of 3 holds the win back when
// the announcement is sent by hand.
TEST(LevelEnd, NoAnnouncementBeforeTheLastKillEndsTheLevel) {
    BattleWorld w(3);
    w.Frames(1);
    w.Play();
    w.spawns->HumanKilled();
    w.Seconds(1);
    Pusher<HumanManager>* bus = w.Add<Pusher<HumanManager>>("HumanBus");
    bus->Send(CustomManagerEvents::HumanDied);
    w.Seconds(1);
    EXPECT_TRUE(w.recorder->finishes.empty());
}

// The second call falls inside the 0.1 s lock and is ignored. Each later call comes 0.15 s after
// the one before, so the last one is not locked out: it stays at Level3 because that is the top.
TEST(AttackField, TwoUpgradesWithinATenthOfASecondRaiseOneStep) {
    BattleWorld w;
    auto* field = w.Add<AttackFieldHolder>("AttackField", w.level);
    field->canUpgrade = true;
    w.Frames(1);
    field->Upgrade();
    field->Upgrade();
    EXPECT_EQ(field->attackFieldLevel, AttackFieldLevel::Level2);
    w.Seconds(0.15f);
    field->Upgrade();
    EXPECT_EQ(field->attackFieldLevel, AttackFieldLevel::Level3);
    w.Seconds(0.15f);
    field->Upgrade();
    EXPECT_EQ(field->attackFieldLevel, AttackFieldLevel::Level3);
}

}  // namespace
}  // namespace battletest

namespace battletest {
namespace {

// Standing soldiers and tanks turn toward the player every frame. At a time scale of 0 no turn
// ever ends: they must replace one another rather than pile up.
TEST(Spawning, StandingEnemiesKeepOneTurnEachAtATimeScaleOfZero) {
    BattleWorld w(5);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    HumanTargetPositionActor& b = w.Position({60, 0, 0}, true, true);
    w.Spawner({100, 0, 0}, {&a, &b});
    host::GameObject& player = w.world.CreateObject("Player");
    player.transform().SetPosition({55, 0, 20});
    w.players->player = player.ref();
    w.Friend({-100, 0, 0});  // out of their reach: they stand at their posts
    w.Frames(1);
    w.Play();
    w.Frames(1);
    ASSERT_FALSE(Soldiers(w).empty());
    for (HumanActor* s : Soldiers(w)) s->ready = true;  // as the soldier templates have it
    w.Seconds(3);
    // Taken after 3 s of standing, so turns already running are part of the baseline. The 3
    // allowed on top are the two soldiers and the tank; one new turn per frame would add up to 900
    // over the 300 frames.
    const int before = host::Tweens::ActiveCount();
    w.world.time().timeScale = 0;
    w.Frames(300);
    EXPECT_LE(host::Tweens::ActiveCount(), before + 3) << "one turn per standing enemy at most";
    w.world.time().timeScale = 1;
    w.Seconds(1);
    EXPECT_LE(host::Tweens::ActiveCount(), before + 3);
}

}  // namespace
}  // namespace battletest
