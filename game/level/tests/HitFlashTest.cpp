#include <gtest/gtest.h>

#include "game/level/HitFlash.h"
#include "game/player/tests/GameWorld.h"
#include "game/production/PlayerStackingActor.h"
#include "host/gfx/MeshRenderer.h"

namespace playertest {
namespace {

// A drop of health makes the models glow for the flash's duration, then they look as before; a
// rise, or the same health, does nothing.
TEST(HitFlashTest, AHitMakesTheModelsGlowForAMoment) {
    GameWorld g;
    host::GameObject& fighter = g.world.CreateObject("Fighter");
    auto* stack = fighter.AddComponent<PlayerStackingActor>();
    stack->playerHP = 100;
    auto* model = g.world.CreateObject("Model", &fighter).AddComponent<host::MeshRenderer>();
    model->material().emission = {0.1f, 0, 0, 1};
    auto* flash = fighter.AddComponent<HitFlash>();
    flash->duration = 0.1f;
    g.Frames(2);
    EXPECT_FALSE(flash->flashing());
    stack->playerHP = 90;
    g.Frames(1);
    EXPECT_TRUE(flash->flashing());
    EXPECT_FLOAT_EQ(model->drawnMaterial()->emission.r, flash->glow.r);
    g.Frames(12);  // past 0.1 s
    EXPECT_FALSE(flash->flashing());
    EXPECT_FLOAT_EQ(model->drawnMaterial()->emission.r, 0.1f);
    stack->playerHP = 95;
    g.Frames(1);
    EXPECT_FALSE(flash->flashing());
}

}  // namespace
}  // namespace playertest
