// An enemy soldier, infantry or heavy (minigun): walks to its target position, then fights the
// nearest active robot or the player within its squared bands, firing from its shooting
// animation's "Shoot" events; a shield stops hits while it walks in from a spawner. At death it
// falls, drops its weapon, counts a kill, leaves a soul and cash, and 1.3 s later announces
// "HumanDied" and goes.
#pragma once

#include <vector>

#include "framework/Actor.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "game/common/HumanManager.h"
#include "game/common/HumanType.h"
#include "host/anim/Animator.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/gfx/MeshRenderer.h"
#include "host/gfx/ParticleSystem.h"
#include "host/nav/NavMeshAgent.h"
#include "host/scene/Asset.h"
#include "host/scene/Material.h"
#include "host/tween/Tween.h"

class HumanActor : public Vantoro::ManagerFramework::Actor<Game::Managers::HumanManager> {
public:
    HumanType humanType = HumanType::Infantry;
    bool ready = false;
    host::MaterialRef darkMat;
    host::Ref<host::GameObject> closestRobot;
    host::Ref<host::Animator> timeReflectionAnimator;
    // Squared distance to closestRobot.
    float closestRobotDistance = 0;
    float humanHP = 0;
    float damage = 0;
    float shootForce = 0;
    bool soul = false;
    bool canShoot = false;
    bool shieldMode = false;
    host::TemplateRef bulletHuman;
    host::Ref<host::GameObject> bulletpoint;
    host::Ref<host::GameObject> cashPoint1;
    host::Ref<host::NavMeshAgent> navmeshAget;
    host::MaterialRef normalMat;
    host::Ref<host::ParticleSystem> shield;
    host::Vec3 defScaleParticle{};
    host::Ref<host::GameObject> weapon;
    host::Ref<host::GameObject> spine;
    std::vector<host::Ref<host::MeshRenderer>> heavyWeaponMeshes;
    host::Ref<host::GameObject> heavyRunningMinigun;
    host::Vec3 defScale{};
    bool spawned = false;
    host::Ref<HumanTargetPositionActor> targetPosScript;

    // Squared-distance bands: shoot inside the first, chase inside the second.
    static constexpr float kShootBand = 1500, kChaseBand = 3000;
    static constexpr float kWalkSpeed = 5.5f, kSpawnSpeed = 22;

    void FindNearestEnemy();
    void Shoot();
    void TakeDamage(float amount);
    void Die();
    void FalseSetter();

    void OnZoneEnter(host::Collider& other) override;
    void OnAnimationEvent(std::string_view name) override;

    MECH_FIELDS(HumanActor, Vantoro::ManagerFramework::Actor<Game::Managers::HumanManager>,
                MECH_FIELD(humanType), MECH_FIELD(ready), MECH_FIELD(darkMat), MECH_FIELD(closestRobot),
                MECH_FIELD(timeReflectionAnimator), MECH_FIELD(closestRobotDistance), MECH_FIELD(humanHP),
                MECH_FIELD(damage), MECH_FIELD(shootForce), MECH_FIELD(soul), MECH_FIELD(canShoot),
                MECH_FIELD(shieldMode), MECH_FIELD(bulletHuman), MECH_FIELD(bulletpoint),
                MECH_FIELD(cashPoint1), MECH_FIELD(navmeshAget), MECH_FIELD(normalMat), MECH_FIELD(shield),
                MECH_FIELD(defScaleParticle), MECH_FIELD(weapon), MECH_FIELD(spine),
                MECH_FIELD(heavyWeaponMeshes), MECH_FIELD(heavyRunningMinigun), MECH_FIELD(defScale),
                MECH_FIELD(spawned), MECH_FIELD(targetPosScript))

protected:
    void MB_Begin() override;
    void MB_Tick() override;

private:
    void SetBool(std::string_view name, bool value);
    void ShowRunningMinigun(bool running);
    void Turn(host::Vec3 toward, float factor);
    // The soul effect and the cash bundle at the body, and the body shrinking away.
    void DropRemains();

    // The turn toward the player while standing: one at a time, a new one once it has ended, so
    // they are neither made every frame nor pile up (a time scale of 0 ends none).
    host::Tween facePlayer_;
};
