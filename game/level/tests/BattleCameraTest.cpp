#include "game/level/BattleCamera.h"

#include <gtest/gtest.h>

#include "game/player/tests/GameWorld.h"
#include "host/camera/VirtualCamera.h"

namespace playertest {
namespace {

// The battle view follows the player south of the war door's line and hands back to the
// follow camera only a margin north of it, so walking along the line does not flicker.
TEST(BattleCameraTest, OnSouthOfTheLineOffAMarginNorthOfIt) {
    GameWorld g;
    host::GameObject& rig = g.follow->gameObject();
    host::GameObject& view = g.world.CreateObject("BattleCam", &rig);
    auto* cam = view.AddComponent<host::VirtualCamera>();
    view.SetActive(false);
    auto* battle = rig.AddComponent<BattleCamera>();
    battle->battleCam = cam;
    g.Frames(1);
    EXPECT_EQ(cam->follow.Get(), g.player);
    struct {
        float z;
        bool on;
    } walk[] = {{20, false},   {0.5f, false}, {-0.5f, true}, {-30, true}, {1.5f, true},
                {2.5f, false}, {1.5f, false}, {-0.1f, true}, {10, false}};
    for (const auto& step : walk) {
        g.player->transform().SetPosition({70, 0, step.z});
        g.rb->MovePosition({70, 0, step.z});
        g.Frames(1);
        EXPECT_EQ(view.activeSelf(), step.on) << "at z " << step.z;
    }
}

}  // namespace
}  // namespace playertest

namespace playertest {
namespace {

// The battle view's focus: toward the nearest enemy by its share, never further than the lead
// from the front, and on the front itself while no enemy is left.
TEST(BattleCameraTest, FocusLiesTowardTheNearestEnemyWithinTheLead) {
    BattleCamera c;
    c.enemyShare = 1;
    c.maxLead = 32;
    const host::Vec3 front{70, 0, -10};
    struct {
        host::Vec3 enemy;
        host::Vec3 focus;
    } cases[] = {
        {{70, 0, -30}, {70, 0, -30}},  // near: on the enemy
        {{70, 0, -66}, {70, 0, -42}},  // far: 32 m from the front
        {{94, 0, -10}, {94, 0, -10}},  // beside the front
        {{70, 5, -20}, {70, 0, -20}},  // the height stays the front's
    };
    for (const auto& k : cases) {
        const host::Vec3 f = c.FocusPoint(front, &k.enemy);
        EXPECT_NEAR(f.x, k.focus.x, 1e-4f);
        EXPECT_NEAR(f.y, k.focus.y, 1e-4f);
        EXPECT_NEAR(f.z, k.focus.z, 1e-4f);
    }
    const host::Vec3 alone = c.FocusPoint(front, nullptr);
    EXPECT_EQ(alone.z, front.z);
    c.enemyShare = 0.5f;
    const host::Vec3 enemy{70, 0, -30};
    EXPECT_NEAR(c.FocusPoint(front, &enemy).z, -20, 1e-4f);
}

}  // namespace
}  // namespace playertest
