// An assembled robot on its road: gym queue, gym, polygon queue, polygon, war queue, war. Walks
// with a path-following agent towards its destination setter's target, drives its animation from
// how far it has come, and reacts to the scene's volumes: doors, the level gate, the exercise
// stations (barbell, boxing, two runs, dumbbells), the shooting positions and the queue spots.
// Every wait is a timer tween, so killing all tweens stops a routine where it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/Actor.h"
#include "game/common/RobotManager.h"
#include "game/common/RobotState.h"
#include "host/anim/Animator.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/nav/AIDestinationSetter.h"
#include "host/nav/AIPath.h"
#include "host/nav/NavMeshAgent.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/scene/Asset.h"
#include "host/scene/Material.h"

class RobotActor : public Vantoro::ManagerFramework::Actor<Game::Managers::RobotManager> {
public:
    std::vector<host::Ref<host::GameObject>> childsList;
    host::Ref<host::GameObject> closestEnemy;
    bool isAlive = true;
    host::Ref<host::NavMeshAgent> robotNavMesh;
    // The second- and third-level looks; the level gate swaps the first for the second.
    host::Ref<host::GameObject> lv2;
    host::Ref<host::GameObject> lv3;
    host::Ref<host::Animator> animator;
    // An exercise routine has started (once per robot).
    bool gymDone = false;
    // The gym or shooting position whose volume started the running routine.
    host::Ref<host::GameObject> triggeredobject;
    host::Ref<host::GameObject> eyes;
    host::Ref<host::GameObject> barbell;
    host::Ref<host::GameObject> dumbellL;
    host::Ref<host::GameObject> dumbellR;
    // Has reached the war queue.
    bool readytowar = false;
    // The punching bag of the current boxing station.
    host::Ref<host::GameObject> boxingObject;
    host::Ref<host::GameObject> gun;
    host::Ref<host::GameObject> bulletSpawnPoint;
    // Fired at war.
    host::TemplateRef bullet;
    host::Ref<host::GameObject> lazerMuzzleEffect;
    // Fired at the shooting range.
    host::TemplateRef bulletShooting;
    host::Ref<host::Animator> timeReflectionAnimator;
    host::Ref<host::GameObject> bulletTarget;
    bool canShoot = false;
    // Set on entering a shooting position; never cleared.
    bool inShootArea = false;
    float robotHP = 100;
    int32_t robotDamage = 10;
    host::MaterialRef flashMat;
    host::MaterialRef normalMat;
    host::Ref<host::GameObject> body;
    host::Vec3 defScale = host::Vec3::one();
    host::Ref<host::AIDestinationSetter> setter;
    host::Ref<host::AIPath> ai;
    std::vector<host::Ref<host::Collider>> ragdollCol;
    std::vector<host::Ref<host::Rigidbody>> ragdollRb;
    // The dark disc on the ground under the robot; it goes out at death, the ragdoll falls alone.
    host::Ref<host::GameObject> shadow;
    // The queue spot whose volume the robot stands in.
    host::Ref<host::GameObject> currentRobotPos;
    RobotState robotState = RobotState::GymQueue;
    bool test = false;

    // Every parameter of timeReflectionAnimator, in its order, set false as a bool.
    void FalseSetter();
    // The nearest entry of the list (the first of equally near ones), or none.
    host::Ref<host::GameObject> GetClosestEnemy(
        const std::vector<host::Ref<host::GameObject>>& enemyList) const;

    // The agent stands at its destination.
    bool Reached() const;
    // Where the robot walks: the setter's target.
    void SetDestination(const host::Ref<host::GameObject>& target);

    // The fighting half: one war bullet at the nearest enemy (fired from the shooting animation's
    // "Shoot" events), hits from enemy bullets, the ragdoll death, and a material on every part.
    void Shoot();
    void TakeDamage(float amount);
    void Die();
    void FlashMaker(const host::MaterialRef& material);
    void OnAnimationEvent(std::string_view name) override;

    void OnZoneEnter(host::Collider& other) override;
    void OnZoneExit(host::Collider& other) override;

    MECH_FIELDS(RobotActor, Vantoro::ManagerFramework::Actor<Game::Managers::RobotManager>,
                MECH_FIELD(childsList), MECH_FIELD(closestEnemy), MECH_FIELD(isAlive),
                MECH_FIELD(robotNavMesh), MECH_FIELD(lv2), MECH_FIELD(lv3), MECH_FIELD(animator),
                MECH_FIELD(gymDone), MECH_FIELD(triggeredobject), MECH_FIELD(holder), MECH_FIELD(target),
                MECH_FIELD(eyes), MECH_FIELD(barbell), MECH_FIELD(dumbellL), MECH_FIELD(dumbellR),
                MECH_FIELD(readytowar), MECH_FIELD(boxingObject), MECH_FIELD(gun),
                MECH_FIELD(bulletSpawnPoint), MECH_FIELD(shooted), MECH_FIELD(bullet),
                MECH_FIELD(lazerMuzzleEffect), MECH_FIELD(bulletShooting), MECH_FIELD(spinZone),
                MECH_FIELD(timeReflectionAnimator), MECH_FIELD(bulletTarget), MECH_FIELD(canShoot),
                MECH_FIELD(lastreach), MECH_FIELD(inShootArea), MECH_FIELD(robotHP), MECH_FIELD(robotDamage),
                MECH_FIELD(flashMat), MECH_FIELD(normalMat), MECH_FIELD(body), MECH_FIELD(defScale),
                MECH_FIELD(setter), MECH_FIELD(ai), MECH_FIELD(ragdollCol), MECH_FIELD(ragdollRb),
                MECH_FIELD(shadow), MECH_FIELD(currentRobotPos), MECH_FIELD(robotState), MECH_FIELD(test))

protected:
    void MB_Begin() override;
    void MB_Tick() override;

private:
    void SetBool(std::string_view name, bool value);
    // Turns toward the identity rotation, a step of this frame.
    void TurnStraight();
    void SetRotationFlags(bool on);
    void SetOwnCollider(bool on);
    // What every exercise starts with: own collider off, the position remembered, gymDone.
    void StartExercise(host::GameObject& position, const char* logLine);
    void Barbell(host::GameObject& position);
    // The bar at the bench shrinks away and comes back in the robot's hands.
    void SwapBarbell();
    void Boxing(host::GameObject& position);
    void Running(host::GameObject& position, bool right);
    void Dumbell(host::GameObject& position);
    // Claims the first free polygon queue spot and leaves the gym; waits on the spot when the
    // polygon queue has none free.
    void GymExit(bool boxing);
    void ShootingRange(host::GameObject& position);
    void PushTarget();
    // The volley at the range's board; a shot is the bullet on its way and the mark it leaves.
    struct Shot {
        host::Ref<host::GameObject> flying;
        host::Ref<host::GameObject> mark;
    };
    void Volley();
    // Fires shot `index` (0 to 4) at its mark; false without a board, a muzzle, a bullet or the mark.
    bool Fire(int index, Shot& shot);
    static void Land(const Shot& shot);
    // Leaves the shooting range for the first free war queue spot; waits when there is none.
    void Depart();

    host::Ref<host::GameObject> holder;
    host::Ref<host::GameObject> target;
    bool shooted = false;
    host::Ref<host::GameObject> spinZone;
    bool lastreach = false;
};
