// Soldiers and tanks standing at their positions with nobody near turn toward the player: one
// look-at at a time, so the tweens running stay few however long they stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/battle/tests/BattleWorld.h"
#include "host/tween/TweenSystem.h"

namespace battletest {
namespace {

// Degrees between an object's forward and the way to `point`, on the ground.
float AngleToward(const host::GameObject& o, host::Vec3 point) {
    host::Vec3 f = o.transform().rotation() * host::Vec3::forward();
    host::Vec3 to = point - o.transform().position();
    const float a = std::atan2(f.x, f.z) - std::atan2(to.x, to.z);
    return std::fabs(std::remainder(a, 2 * 3.14159265f)) * 180 / 3.14159265f;
}

TEST(IdleLook, AnIdleSoldierAndTankTurnTowardThePlayerWithOneTweenEach) {
    BattleWorld w(2);
    HumanTargetPositionActor& soldierSpot = w.Position({50, 0, 0}, true);
    HumanTargetPositionActor& tankSpot = w.Position({60, 0, 0}, false, true);
    w.Spawner({100, 0, 0}, {&soldierSpot, &tankSpot});
    host::GameObject& player = w.world.CreateObject("Player", w.level);
    player.transform().SetPosition({55, 0, -40});
    w.players->player = player.ref();
    w.Friend({55, 0, 300});  // far beyond every band: the fighters stand
    w.Frames(1);
    w.Play();
    w.Frames(1);
    ASSERT_EQ(w.All<EnemyVehicle>().size(), 1u);
    host::GameObject& tank = w.All<EnemyVehicle>()[0]->gameObject();
    host::GameObject* soldier = nullptr;
    for (HumanActor* h : w.All<HumanActor>())
        if (h->gameObject().sceneId() != w.storage) soldier = &h->gameObject();
    ASSERT_NE(soldier, nullptr);
    const int before = host::TweenSystem::Current().ActiveCount();
    int most = 0;
    for (int i = 0; i < 120; ++i) {
        w.Frames(1);
        most = std::max(most, host::TweenSystem::Current().ActiveCount() - before);
    }
    EXPECT_LE(most, 2) << "a look-at per idle fighter, not one per frame";
    EXPECT_LT(AngleToward(*soldier, player.transform().position()), 1.0f);
    EXPECT_LT(AngleToward(tank, player.transform().position()), 1.0f);
    // The player walks round: the next look-at follows.
    player.transform().SetPosition({55, 0, 40});
    w.Seconds(1.5f);
    EXPECT_LT(AngleToward(*soldier, player.transform().position()), 1.0f);
    EXPECT_LT(AngleToward(tank, player.transform().position()), 1.0f);
}

}  // namespace
}  // namespace battletest
