// Moves the player with its rigid body from the joystick (or the keys) while a finger is held and
// movement is allowed, turns the player towards its motion and drives the run animation speed.
// The joystick is shown between the start of play and game over.
#pragma once

#include "framework/Actor.h"
#include "game/player/FloatingTJoystick.h"
#include "game/player/PlayerManager.h"
#include "host/anim/Animator.h"
#include "host/core/Math.h"
#include "host/core/Value.h"
#include "host/physics/Rigidbody.h"

namespace Game::Actors::Player {

class PlayerControllerActor : public Vantoro::ManagerFramework::Actor<Managers::PlayerManager> {
public:
    // Movement allowed: a shared lock of camera tours, menu restarts and death.
    bool canMove = false;
    // A finger is held down (or a move key or the stick is).
    bool moving = false;
    // Speed at full joystick deflection.
    float moveForce = 10;
    host::Ref<host::Animator> anim;
    // Distance per physics step x 100.
    float speed = 0;
    host::Ref<host::Rigidbody> rb;
    host::Ref<Helpers::TJoystick::FloatingTJoystick> joystick;
    host::Vec3 oldPosition{};

    // Bus handlers: show the joystick at the start of play, hide it at game over.
    void OnGameStart(const host::Args& args);
    void OnGameOver(const host::Args& args);

    // Stops the player at once, vertical velocity included, and the run flags with it.
    void Release();

    MECH_FIELDS(PlayerControllerActor, Vantoro::ManagerFramework::Actor<Managers::PlayerManager>,
                MECH_FIELD(canMove), MECH_FIELD(moving), MECH_FIELD(moveForce), MECH_FIELD(anim),
                MECH_FIELD(speed), MECH_FIELD(rb), MECH_FIELD(joystick), MECH_FIELD(oldPosition))

protected:
    void MB_Listen(bool status) override;
    void MB_Init() override;
    void MB_Tick() override;
    void MB_FixedTick() override;

private:
    void ShowJoystick(bool on);
    bool keysHeld_ = false;
};

}  // namespace Game::Actors::Player
