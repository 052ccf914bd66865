// An enemy vehicle (tank): idles with a slight shake, drives at the nearest active robot or the
// player, stops at its attack distance and fires shells on a countdown (the turret turns, the
// barrel recoils). At zero hit points it explodes, smokes, greys out and counts a kill; 5 s later
// it shrinks away and drops cash.
#pragma once

#include "framework/Actor.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "game/common/HumanManager.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/nav/NavMeshAgent.h"
#include "host/scene/Asset.h"
#include "host/tween/Tween.h"

class EnemyVehicle : public Vantoro::ManagerFramework::Actor<Game::Managers::HumanManager> {
public:
    bool canThink = false;
    float hp = 0;
    host::Ref<host::GameObject> barrel;
    float damage = 0;
    bool canShoot = false;
    bool isAlive = false;
    // Squared distance to closestRobot.
    float distanceToClosest = 0;
    host::Ref<host::GameObject> closestRobot;
    // The countdown starts here and falls by 5 a second.
    float shootTime = 0;
    float shootTimer = 0;
    float bulletForce = 0;
    host::Ref<host::GameObject> shootPoint;
    host::TemplateRef bullet;
    // Compared with squared distances.
    float attackDistance = 0;
    host::Ref<host::NavMeshAgent> navMesh;
    bool shakeTank = false;
    host::Vec3 defScale{};
    bool spawned = false;
    host::Ref<host::GameObject> cashPoint1;
    host::Ref<HumanTargetPositionActor> targetPosScript;

    EnemyVehicle() {
        TakeOver(Hook::Begin);
        TakeOver(Hook::Tick);
    }

    void FindNearestEnemy();
    void Shoot();
    void TakeDamage(float amount);
    void Die();

    void OnZoneEnter(host::Collider& other) override;

    MECH_FIELDS(EnemyVehicle, Vantoro::ManagerFramework::Actor<Game::Managers::HumanManager>,
                MECH_FIELD(canThink), MECH_FIELD(hp), MECH_FIELD(barrel), MECH_FIELD(damage),
                MECH_FIELD(canShoot), MECH_FIELD(isAlive), MECH_FIELD(distanceToClosest),
                MECH_FIELD(closestRobot), MECH_FIELD(shootTime), MECH_FIELD(shootTimer),
                MECH_FIELD(bulletForce), MECH_FIELD(shootPoint), MECH_FIELD(bullet),
                MECH_FIELD(attackDistance), MECH_FIELD(navMesh), MECH_FIELD(shakeTank), MECH_FIELD(defScale),
                MECH_FIELD(spawned), MECH_FIELD(cashPoint1), MECH_FIELD(targetPosScript))

protected:
    // Taken over: run in place of the framework's begin and frame stages.
    void MB_Begin() override;
    void MB_Tick() override;

private:
    // The shot once the turret has aimed: the barrel's recoil, the shell and the body's punch.
    void Fire();

    // The turn toward the player while standing: one at a time, a new one once it has ended, so
    // they are neither made every frame nor pile up (a time scale of 0 ends none).
    host::Tween facePlayer_;
};
