// Every fighter's template shows its death (DeathShow), and what falls is only looks: no part that
// topples carries a collider or a rigid body, which the rules and the physics keep where they are.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/Registration.h"
#include "game/player/DeathShow.h"
#include "host/core/World.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/scene/AssetLibrary.h"

namespace deathshowtest {

void Each(const host::GameObject& o, const std::function<void(const host::GameObject&)>& f) {
    f(o);
    for (const host::GameObject* ch : o.children()) Each(*ch, f);
}

TEST(DeathShowTemplates, EveryFighterShowsItsDeathAndTopplesOnlyItsLooks) {
    app::RegisterAllComponents();
    host::World world;
    host::AssetLibrary assets(world, MECHLINE_ASSETS_DIR);
    for (const char* path : {"templates/battle/Infantry.json", "templates/battle/Heavy.json",
                             "templates/battle/Tank.json", "templates/robots/Robot.json"}) {
        SCOPED_TRACE(path);
        const host::GameObject& fighter = assets.LoadTemplate(path);
        const DeathShow* show = fighter.GetComponent<DeathShow>();
        ASSERT_NE(show, nullptr);
        EXPECT_TRUE(show->burst) << "a death bursts";
        EXPECT_LE(show->fallTime, 0.5f) << "the fall is over before the soldier's drop";
        EXPECT_LE(show->burstLife, 1.5f);
        for (const host::Ref<host::GameObject>& part : show->parts) {
            ASSERT_TRUE(part.alive());
            EXPECT_NE(part.Get(), &fighter);
            Each(*part.Get(), [&](const host::GameObject& o) {
                EXPECT_TRUE(o.GetComponents<host::Collider>().empty()) << o.Path() << " has a collider";
                EXPECT_EQ(o.GetComponent<host::Rigidbody>(), nullptr) << o.Path() << " has a rigid body";
            });
        }
    }
}

}  // namespace deathshowtest
