// A robot at war: it marches again when enemies come back after the field was empty, takes hits,
// and dies as a ragdoll that leaves the fighters' lists at once.
#include <gtest/gtest.h>

#include "game/battle/tests/BattleWorld.h"
#include "game/robots/RobotActor.h"
#include "game/robots/WarActor.h"

namespace battletest {
namespace {

// A robot already queued for war, with 30 health and a one-bone ragdoll. It is placed in the war
// list by hand but not in the active robots, and no navigation agent is added here; the tests
// expect both to be there after two frames.
struct WarRobot {
    explicit WarRobot(BattleWorld& w) {
        host::GameObject& r = w.world.CreateObject("Robot", w.level);
        r.SetTag("Robot");
        r.AddComponent<host::CapsuleCollider>();
        r.AddComponent<host::Animator>();
        host::GameObject& model = w.world.CreateObject("Model", &r);
        host::GameObject& hips = w.world.CreateObject("Hips", &model);
        hipsBody = hips.AddComponent<host::Rigidbody>();
        // The bone starts held by the animation, so the death test can see it being released to
        // physics.
        hipsBody->isKinematic = true;
        robot = r.AddComponent<RobotActor>();
        robot->readytowar = true;
        robot->robotState = RobotState::WarQueue;
        robot->robotHP = 30;
        robot->ragdollRb.emplace_back(hipsBody);
        robot->shadow = w.world.CreateObject("Shadow", &r).ref();
        war = r.AddComponent<WarActor>();
        w.war->WarList.push_back(r.ref());
    }
    RobotActor* robot = nullptr;
    WarActor* war = nullptr;
    host::Rigidbody* hipsBody = nullptr;
};

// The empty field comes first on purpose: the agent has to be stopped before the test can show
// that a new enemy starts it again. The enemy is only an object in EnemyList, and its position
// becomes the agent's destination.
TEST(RobotAtWar, MarchesAgainWhenEnemiesReturnToAnEmptyField) {
    BattleWorld w;
    WarRobot r(w);
    w.Frames(2);
    auto* agent = r.robot->GetComponent<host::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->isStopped) << "no enemy: the agent stands";
    host::GameObject& enemy = w.world.CreateObject("Enemy", w.level);
    enemy.transform().SetPosition({0, 0, 100});
    w.enemies->EnemyList.push_back(enemy.ref());
    w.Frames(2);
    EXPECT_FALSE(agent->isStopped);
    EXPECT_EQ(agent->destination(), (host::Vec3{0, 0, 100}));
}

// The first hit leaves 20 of 30 health and the second, 25, kills. No frame runs between that hit
// and the checks, so the ragdoll, the shadow and both lists must be dealt with inside TakeDamage.
TEST(RobotAtWar, DiesAsARagdollAndLeavesTheFightersAtOnce) {
    BattleWorld w;
    WarRobot r(w);
    w.Frames(2);
    ASSERT_EQ(w.robots->activeRobots.size(), 1u);
    r.robot->TakeDamage(10);
    EXPECT_TRUE(r.robot->isAlive);
    EXPECT_TRUE(r.robot->shadow->activeSelf()) << "a hit alone keeps it";
    r.robot->TakeDamage(25);
    EXPECT_FALSE(r.robot->isAlive);
    EXPECT_FALSE(r.hipsBody->isKinematic);
    EXPECT_FALSE(r.robot->shadow->activeSelf()) << "the disc goes with the robot, not left on the floor";
    EXPECT_TRUE(w.robots->activeRobots.empty());
    EXPECT_TRUE(w.war->WarList.empty());
    // Kept because the robot pointer dangles once the object is destroyed. The waits of 3.9 s and
    // 0.2 s then bracket the 4 s.
    const host::Ref<host::GameObject> self = r.robot->gameObjectRef();
    w.Seconds(3.9f);
    EXPECT_TRUE(self.alive());
    w.Seconds(0.2f);
    EXPECT_FALSE(self.alive()) << "gone 4 s after death";
}

// The soldier first has to pick the robot as its closest target, otherwise the final check would
// pass without any target having been dropped.
TEST(RobotAtWar, SoldiersSkipARobotThatDiedThisFrame) {
    BattleWorld w;
    WarRobot r(w);
    host::GameObject& soldierObject =
        w.world.Instantiate(*w.spawns->infantrySoldier.Get(), {0, 0, 20}, host::Quat::identity(), w.level);
    w.Frames(2);
    auto* soldier = soldierObject.GetComponent<HumanActor>();
    EXPECT_EQ(soldier->closestRobot, r.robot->gameObjectRef());
    r.robot->TakeDamage(100);
    // Death alone leaves the body lying for 4 s, so the object is destroyed here to make it vanish
    // in the same frame as it dies.
    host::Destroy(r.robot->gameObject());
    w.Frames(2);
    EXPECT_FALSE(soldier->closestRobot.alive());
}

}  // namespace
}  // namespace battletest
