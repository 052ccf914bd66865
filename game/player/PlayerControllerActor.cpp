/*
 * Turns input into rigid-body motion in two stages: the frame tick decides whether the player is
 * moving, and the physics tick applies velocity, facing and animation speed. They share `moving`,
 * which Release clears together with the velocity and the run flags. The lock canMove is only read
 * here; PlayerManager is among those that set it.
 */
#include "game/player/PlayerControllerActor.h"

#include <algorithm>

#include "host/core/GameObject.h"
#include "host/core/World.h"
#include "host/input/Input.h"
#include "shell/GameManager.h"
#include "shell/ShellEvents.h"

namespace Game::Actors::Player {

using Vantoro::Managers::GameManager;

namespace {
// A threshold on the velocity's full length, vertical part included, below which the facing is
// kept; it is not a rate of turning.
constexpr float kTurnSpeed = 0.5f;
}

void PlayerControllerActor::MB_Listen(bool status) {
    if (!status) return;
    On<&PlayerControllerActor::OnGameStart>(GameManager::Instance, ShellEvents::GameStatus_Start);
    On<&PlayerControllerActor::OnGameOver>(GameManager::Instance, ShellEvents::GameStatus_GameOver);
}

void PlayerControllerActor::MB_Init() {
    rb = GetComponent<host::Rigidbody>();
    anim = GetComponent<host::Animator>();
    if (Managers::PlayerManager* players = Managers::PlayerManager::Instance.Get())
        joystick = players->joystick;
    // Gives the first speed measurement a real starting point instead of the world origin.
    oldPosition = transform().position();
}

void PlayerControllerActor::ShowJoystick(bool on) {
    if (Helpers::TJoystick::FloatingTJoystick* stick = joystick.Get()) stick->gameObject().SetActive(on);
}

void PlayerControllerActor::OnGameStart(const host::Args&) {
    ShowJoystick(true);
}

void PlayerControllerActor::OnGameOver(const host::Args&) {
    ShowJoystick(false);
}

// Does not look at canMove, so letting go takes effect even while movement is locked.
void PlayerControllerActor::Release() {
    if (host::Animator* a = anim.Get()) {
        a->SetFloat("Multipler", 1);
        a->SetBool("Run", false);
        a->SetBool("playergunwalk", false);
        a->SetBool("GunWalk", false);
    }
    moving = false;
    if (host::Rigidbody* body = rb.Get()) body->SetVelocity(host::Vec3::zero());
}

void PlayerControllerActor::MB_Tick() {
    const host::Input* input = host::Input::Current();
    if (!input) return;
    if (input->GetPointerDown()) moving = true;
    if (input->GetPointerUp()) Release();
    // The keys and the stick feed the joystick while no finger is held; they move the player
    // the same way a held finger does, and letting go of them is a release.
    const bool keys = input->move().magnitude() > 0 && !input->GetPointer();
    // Comparing with the last tick makes start and release act once per change. If a finger goes
    // down while a key is held, `keys` turns false but the pointer check prevents a release, so
    // the motion carries on.
    if (keys && !keysHeld_) moving = true;
    if (!keys && keysHeld_ && !input->GetPointer()) Release();
    keysHeld_ = keys;
}

void PlayerControllerActor::MB_FixedTick() {
    if (!moving || !canMove) return;
    host::Transform& t = transform();
    const host::Vec3 position = t.position();
    speed = host::Distance(oldPosition, position) * 100;
    oldPosition = position;
    host::Rigidbody* body = rb.Get();
    const Helpers::TJoystick::FloatingTJoystick* stick = joystick.Get();
    if (!body || !stick) return;
    // The body's own vertical speed is passed through, so steering does not cancel a fall.
    const host::Vec3 velocity{stick->Horizontal() * moveForce, body->velocity().y,
                              stick->Vertical() * moveForce};
    body->SetVelocity(velocity);
    if (velocity.magnitude() <= kTurnSpeed) return;
    const host::Vec3 flat{velocity.x, 0, velocity.z};
    // Vertical speed alone can pass the threshold above, and then there is no horizontal direction
    // to look along.
    if (flat.sqrMagnitude() > 1e-8f) {
        // A step of 0.02 seconds gives 1.5, capped to 1, so the turn is complete at once; a step
        // of 0.01 covers 0.75 of the remaining angle.
        const float fraction = std::min(host::World::Current().time().fixedDeltaTime * 75, 1.0f);
        t.SetRotation(host::Quat::Slerp(t.rotation(), host::Quat::LookRotation(flat), fraction));
    }
    // Moving 0.2 units in one step makes speed 20 and the multiplier about 1.33.
    if (host::Animator* a = anim.Get()) a->SetFloat("Multipler", speed / 15);
}

}  // namespace Game::Actors::Player
