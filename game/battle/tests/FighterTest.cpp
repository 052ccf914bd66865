// The fighters' own faults: a vehicle's shot already under way when it dies, a soldier whose
// target has left, a player killed by the K key.
#include <gtest/gtest.h>

#include "game/battle/tests/BattleWorld.h"

namespace battletest {
namespace {

int LiveShells(BattleWorld& w) {
    int n = 0;
    for (Bullet* b : w.All<Bullet>())
        if (b->gameObject().sceneId() != w.storage && b->bulletType == BulletType::Tank) ++n;
    return n;
}

TEST(VehicleShot, DeathCancelsTheShotUnderWay) {
    // The turret turns for 0.3 s, the shell leaves 0.7 s later: dying at either moment stops it.
    for (float diesAt : {0.0f, 0.1f, 0.5f, -1.0f}) {
        SCOPED_TRACE(diesAt);
        // A soldier stands too, so that the tank's death does not end the level.
        BattleWorld w(2);
        HumanTargetPositionActor& a = w.Position({50, 0, 0}, true, true);
        w.Spawner({100, 0, 0}, {&a});
        w.Friend({50, 0, 20});
        w.Frames(1);
        w.Play();
        w.Frames(1);
        EnemyVehicle* tank = nullptr;
        for (EnemyVehicle* v : w.All<EnemyVehicle>())
            if (v->gameObject().sceneId() != w.storage) tank = v;
        ASSERT_NE(tank, nullptr);
        tank->canThink = false;  // only the shot started here
        tank->FindNearestEnemy();
        tank->Shoot();
        if (diesAt >= 0) {
            w.Seconds(diesAt);
            tank->TakeDamage(1000);
        }
        w.Seconds(1.2f);
        EXPECT_EQ(LiveShells(w), diesAt >= 0 ? 0 : 1);
    }
}

TEST(SoldierPost, ASoldierWhoseTargetLeftWalksBackToItsPost) {
    BattleWorld w(1);
    HumanTargetPositionActor& a = w.Position({50, 0, 0}, true);
    w.Spawner({100, 0, 0}, {&a});
    w.Frames(1);
    w.Play();
    w.Frames(1);
    HumanActor* soldier = nullptr;
    for (HumanActor* h : w.All<HumanActor>())
        if (h->gameObject().sceneId() != w.storage) soldier = h;
    ASSERT_NE(soldier, nullptr);
    // It chased a robot and stopped 3.3 m from its post; the robot is now far away.
    soldier->transform().SetPosition({53.3f, 0, 0});
    soldier->navmeshAget->isStopped = true;
    w.Friend({50, 0, 200});
    w.Frames(2);
    EXPECT_EQ(soldier->navmeshAget->destination(), (host::Vec3{50, 0, 0}));
    EXPECT_FALSE(soldier->navmeshAget->isStopped) << "resumed towards its post";
}

}  // namespace
}  // namespace battletest
