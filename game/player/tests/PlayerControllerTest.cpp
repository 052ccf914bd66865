/*
 * Checks how joystick and keyboard input become the player's velocity, facing and animation speed,
 * and how releasing the input stops it. The fixture lets the player settle and unlocks movement; a
 * test then holds an input, steps simulated time and compares position, yaw or velocity. Joystick
 * values are written straight into the stick after a real press, so these tests cover the
 * controller and not the conversion from pixels. The last tests cover the player manager's part in
 * locking, unlocking and the cash effect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/tests/GameWorld.h"

namespace playertest {
namespace {

class PlayerControllerTest : public ::testing::Test {
protected:
    PlayerControllerTest() {
        g.Frames(2);  // begin; the player settles on the floor
        // No round is started in these tests, so movement has to be unlocked by hand.
        g.controller->canMove = true;
    }
    // A finger held on the joystick, which then reports `v`.
    void Hold(host::Vec2 v) {
        // The press must be handled in a frame of its own before the value is written, or handling
        // it could overwrite the value. No pointer movement follows, so the value then stays.
        g.input.QueuePointer(host::PointerEvent::Down, 270, 480);
        g.Frames(1);
        g.stick->input = v;
    }
    void Lift() {
        g.input.QueuePointer(host::PointerEvent::Up, 270, 480);
        g.Frames(1);
    }
    float Yaw() const { return g.player->transform().eulerAngles().y; }
    // Drops the vertical part, so that gravity and settling on the floor do not disturb the
    // comparisons.
    host::Vec3 Horizontal(host::Vec3 v) const { return {v.x, 0, v.z}; }

    GameWorld g;
};

// At a moveForce of 10, one second covers about 10 units. The speed figure is 10 x 0.02 x 100 =
// 20, and the animator gets 20 / 15, about 1.33.
TEST_F(PlayerControllerTest, FullDeflectionMovesAtMoveForceAndFacesTheMotion) {
    const host::Vec3 start = g.player->transform().position();
    Hold({1, 0});
    EXPECT_TRUE(g.controller->moving);
    g.Seconds(1);
    const host::Vec3 moved = g.player->transform().position() - start;
    EXPECT_NEAR(moved.x, 10, 0.6f);
    EXPECT_NEAR(moved.z, 0, 0.05f);
    EXPECT_NEAR(std::fabs(Yaw() - 90), 0, 0.5f) << "faces +x";
    EXPECT_NEAR(g.anim->GetFloat("Multipler"), g.controller->speed / 15, 1e-4f);
    EXPECT_NEAR(g.controller->speed, 20, 1.5f) << "0.2 per 0.02-s step, times 100";
}

TEST_F(PlayerControllerTest, JoystickYDrivesWorldZ) {
    Hold({0, -1});
    g.Seconds(0.5f);
    EXPECT_LT(g.player->transform().position().z, -4);
    // The difference is taken around the circle, so a yaw reported as -180 counts as 180.
    EXPECT_NEAR(std::fabs(host::DeltaAngle(Yaw(), 180)), 0, 0.5f);
}

TEST_F(PlayerControllerTest, WithMovementLockedTheJoystickDoesNothing) {
    g.controller->canMove = false;
    const host::Vec3 start = g.player->transform().position();
    Hold({1, 1});
    g.Seconds(0.5f);
    EXPECT_LT(host::Distance(Horizontal(g.player->transform().position()), Horizontal(start)), 1e-3f);
    EXPECT_NEAR(Yaw(), 0, 1e-3f);
    EXPECT_LT(Horizontal(g.rb->velocity()).magnitude(), 1e-3f);
}

// Turning depends on the resulting speed, not on the raw input. An input of (0.1, 0.1) has length
// 0.141, giving 1.41, while (0.02, 0.02) gives 0.28. Both still move the player.
TEST_F(PlayerControllerTest, SmallInputsMoveWithoutTurning) {
    struct {
        host::Vec2 input;
        bool turns;
    } cases[] = {{{0.1f, 0.1f}, true}, {{0.02f, 0.02f}, false}};
    for (const auto& c : cases) {
        // Clears the 45 degrees left by the first case, which would otherwise hide whether the
        // second one turned.
        g.player->transform().SetRotation(host::Quat::identity());
        Hold(c.input);
        g.Frames(3);
        EXPECT_NEAR(Horizontal(g.rb->velocity()).magnitude(), 10 * c.input.magnitude(), 0.05f);
        if (c.turns)
            EXPECT_NEAR(Yaw(), 45, 0.5f) << "1.41 is above 0.5";
        else
            EXPECT_NEAR(Yaw(), 0, 1e-3f) << "0.28 is not";
        Lift();
    }
}

TEST_F(PlayerControllerTest, ShortPhysicsStepsTurnPartway) {
    g.world.time().fixedDeltaTime = 0.01f;  // fraction 0.75 per step
    Hold({1, 0});
    // A single physics step is wanted: 0.75 x 90 = 67.5 degrees lies between the bounds, while a
    // second step would reach about 84.
    g.world.Frame(0.01f);
    const float yaw = Yaw();
    EXPECT_GT(yaw, 60);
    EXPECT_LT(yaw, 75) << "0.75 of the way from 0 to 90";
}

TEST_F(PlayerControllerTest, ReleaseStopsAtOnceFallingIncluded) {
    Hold({1, 0});
    g.Seconds(0.3f);
    // The downward speed is there to show that a release clears the whole velocity and not just
    // the horizontal part.
    g.rb->SetVelocity({10, -6, 0});
    Lift();
    EXPECT_EQ(g.rb->velocity(), host::Vec3::zero());
    EXPECT_FALSE(g.controller->moving);
    EXPECT_FLOAT_EQ(g.anim->GetFloat("Multipler"), 1);
    const host::Vec3 at = g.player->transform().position();
    g.Seconds(0.3f);
    EXPECT_LT(host::Distance(Horizontal(g.player->transform().position()), Horizontal(at)), 0.01f);
}

// A centred stick gives no direction to face, so the yaw set beforehand must survive.
TEST_F(PlayerControllerTest, HeldCentredTheVelocityIsZeroAndTheFacingStays) {
    g.player->transform().SetRotation(host::Quat::Euler(0, 30, 0));
    Hold({0, 0});
    g.Seconds(0.3f);
    EXPECT_LT(Horizontal(g.rb->velocity()).magnitude(), 1e-3f);
    EXPECT_NEAR(Yaw(), 30, 0.01f);
}

// The joystick is not touched here; one key has to give the same distance and facing as full
// deflection.
TEST_F(PlayerControllerTest, KeysMoveThePlayerTheSameWayAndLettingGoStopsIt) {
    const host::Vec3 start = g.player->transform().position();
    g.input.QueueKey("Right", true);
    g.Frames(1);
    EXPECT_TRUE(g.controller->moving);
    g.Seconds(1);
    EXPECT_NEAR(g.player->transform().position().x - start.x, 10, 0.6f);
    EXPECT_NEAR(std::fabs(Yaw() - 90), 0, 0.5f);
    g.input.QueueKey("Right", false);
    g.Frames(1);
    EXPECT_FALSE(g.controller->moving);
    EXPECT_EQ(g.rb->velocity(), host::Vec3::zero());
}

// NavmeshScan has to undo both the lock and the pending death trigger, and SetPlayer has to lock
// movement again.
TEST_F(PlayerControllerTest, ReplayingReArmsThePlayer) {
    g.controller->canMove = false;
    g.anim->SetTrigger("die");
    g.players->NavmeshScan({});
    EXPECT_TRUE(g.controller->canMove);
    EXPECT_FALSE(g.anim->GetBool("die"));
    g.players->SetPlayer({});
    EXPECT_FALSE(g.controller->canMove);
}

TEST_F(PlayerControllerTest, CashEffectPunchesTheDisplayAndPutsItBack) {
    host::GameObject& display = g.world.CreateObject("Cash");
    // Starting at 1.3 shows that the effect ends at a scale of exactly 1, whatever size the
    // display had before.
    display.transform().SetLocalScale({1.3f, 1.3f, 1.3f});
    g.players->uiCash = display.ref();
    g.players->cashEffectValue = 0.4f;
    g.players->CashEffect();
    g.Frames(3);
    EXPECT_NE(display.transform().localScale(), host::Vec3(1.3f, 1.3f, 1.3f));
    g.Seconds(0.2f);
    EXPECT_EQ(display.transform().localScale(), host::Vec3::one());
}

}  // namespace
}  // namespace playertest
