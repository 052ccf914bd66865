/*
 * Runs an enemy tank from its arrival to its wreck. While spawned is set it only drives to its
 * post; after that each tick finds the nearest robot, compares the squared distance with
 * attackDistance and drives, stops or counts down to a shot. Shoot aims the turret and, about a
 * second later, calls Fire, which sends the shell. TakeDamage leads to Die, which takes the tank
 * out of play at once but leaves the wreck standing before it drops cash and is destroyed. The
 * flags canThink, canShoot and isAlive tie these steps together.
 */
#include "game/battle/EnemyVehicle.h"

#include <algorithm>

#include "game/battle/HumanSpawnManager.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "game/common/BulletShot.h"
#include "game/common/CustomManagerEvents.h"
#include "game/common/EnemyManager.h"
#include "game/common/FeelingManager.h"
#include "game/common/RobotManager.h"
#include "game/common/TimeManager.h"
#include "game/player/DeathShow.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "host/core/World.h"
#include "host/gfx/MeshRenderer.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/physics/SphereCollider.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"
#include "host/tween/Tweens.h"
#include "shell/Sounds.h"

using Game::Managers::EnemyManager;
using Game::Managers::FeelingManager;
using Game::Managers::GameManagerPlus;
using Game::Managers::HumanManager;
using Game::Managers::HumanSpawnManager;
using Game::Managers::PlayerManager;
using Game::Managers::RobotManager;
using Game::Managers::TimeManager;

namespace {
constexpr const char* kIdleShake = "IdleShake";
// Timer units per second: a shootTime of 10 gives a shot every 2 seconds.
constexpr float kCountdownRate = 5;
// A shot: the turret turns to the robot in kAimTime and holds kAimHold before it fires.
constexpr float kAimTime = 0.3f, kAimHold = 0.7f;
// Added to attackDistance, so it too is in squared units.
constexpr float kChaseMargin = 1500;
constexpr float kShellLife = 2;
constexpr float kSmokeLife = 1;
constexpr float kWreckTime = 5;

}  // namespace

// Sets up what the tick relies on: a full countdown, the agent held still, and isAlive, without
// which the tick returns at once. It also enters the tank in EnemyList, from which Die removes it.
void EnemyVehicle::MB_Begin() {
    shootTimer = shootTime;
    navMesh = GetComponent<host::NavMeshAgent>();
    if (host::NavMeshAgent* agent = navMesh.Get()) agent->isStopped = true;
    // The first child shakes, not the tank itself, so the endless shake does not disturb the
    // position the agent steers.
    if (shakeTank && transform().childCount() > 0)
        host::Tween::ShakePosition(transform().GetChild(0)->gameObject(), 0.2f, 0.01f, 10, 90, false, true)
            .SetLoops(host::Tween::kInfiniteLoops, host::LoopType::Restart)
            .SetId(kIdleShake);
    if (EnemyManager* enemies = EnemyManager::Instance.Get()) enemies->EnemyList.push_back(gameObjectRef());
    // The size at rest, kept before any hit can punch the scale; TakeDamage eases back to it.
    defScale = transform().localScale();
    if (HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get()) spawns->spawningHumanCount -= 1;
    isAlive = true;
}

void EnemyVehicle::MB_Tick() {
    if (!canThink || !isAlive) return;
    host::NavMeshAgent* agent = navMesh.Get();
    const HumanTargetPositionActor* target = targetPosScript.Get();
    // On the way to its post the tank ignores robots. The drive ends within 5 units of the
    // destination here, or earlier when OnZoneEnter sees the post's zone.
    if (spawned) {
        if (agent && target) {
            agent->SetDestination(target->transform().position());
            agent->isStopped = false;
        }
        if (agent && agent->remainingDistance() < 5)
            spawned = false;
        else
            return;
    }
    FindNearestEnemy();
    const host::GameObject* robot = closestRobot.Get();
    if (!robot) return;
    const host::Vec3 there = robot->transform().position();
    // Kept squared, which spares a square root; the limits below must be squared as well.
    distanceToClosest = (there - transform().position()).sqrMagnitude();
    if (agent) agent->SetDestination(there);
    const float d = distanceToClosest, a = attackDistance;
    // With attackDistance 900, a robot 30 units away is still shot at. From there the tank chases
    // while the squared distance is below 2400, and from 2400 on it heads back to its post. With
    // attackDistance 2000 the chase ends at 3500 and the return starts above 4000; between them
    // canShoot keeps its last value.
    if (d <= a) {
        if (agent) agent->isStopped = true;
        canShoot = true;
    } else if (d < a + kChaseMargin) {
        if (agent) agent->isStopped = false;
        canShoot = false;
    } else if (d > 2 * a) {
        if (auto* rb = GetComponent<host::Rigidbody>()) rb->SetVelocity(host::Vec3::zero());
        canShoot = false;
        // Overrides the robot's position set as destination above, so the tank turns back to its
        // post instead of following.
        if (agent && target) agent->SetDestination(target->transform().position());
    }
    // Comes after the distance bands, so a tank that has arrived is stopped even if a band has
    // just set it moving.
    if (agent && agent->remainingDistance() < 1) {
        agent->isStopped = true;
        const PlayerManager* players = PlayerManager::Instance.Get();
        const host::GameObject* player = players ? players->player.Get() : nullptr;
        if (player && !facePlayer_.IsActive())
            facePlayer_ = host::Tween::LookAt(*this, player->transform().position(), 0.5f);
    }
    // Shoot only starts the aiming, so the shell leaves 1 second after the countdown ends. Losing
    // the range refills the timer, and the next approach waits the full countdown again.
    if (canShoot) {
        shootTimer -= host::World::Current().time().deltaTime * kCountdownRate;
        if (shootTimer <= 0) {
            shootTimer = shootTime;
            Shoot();
        }
    } else if (shootTimer < shootTime) {
        shootTimer = shootTime;
    }
}

// Without a RobotManager closestRobot becomes null, and the tick then ends before any chase or
// shot.
void EnemyVehicle::FindNearestEnemy() {
    const RobotManager* robots = RobotManager::Instance.Get();
    closestRobot = robots ? robots->NearestActiveRobot(transform().position(), &gameObject()) : nullptr;
}

// The barrel's parent is the turret, so a barrel without a parent cannot fire. The aim point, 2
// units above the robot's position, is taken once: a robot that moves during the aiming is not
// followed.
void EnemyVehicle::Shoot() {
    const host::GameObject* b = barrel.Get();
    const host::GameObject* robot = closestRobot.Get();
    if (!b || !robot || !b->transform().parent()) return;
    host::GameObject& turret = b->transform().parent()->gameObject();
    const host::Vec3 aim = robot->transform().position() + host::Vec3{0, 2, 0};
    // The turret turns to the robot, holds, and fires; a vehicle that dies meanwhile fires no more.
    TimeManager::Steps(*this)
        .Append(host::Tween::LookAt(turret, aim, kAimTime).SetEase(host::Ease::OutQuad))
        .AppendInterval(kAimHold)
        .AppendCallback([this] {
            if (isAlive) Fire();
        });
}

// The shell gets no direction of its own and so flies along the muzzle's forward, wherever the
// turret ended up. With no muzzle or shell template, the recoil and the punch still play.
void EnemyVehicle::Fire() {
    // The recoil is made here, not put in the chain: a move in a chain starts in the frame its turn
    // comes, one frame before a move made then.
    if (host::GameObject* br = barrel.Get())
        host::Tween::LocalMoveZ(*br, -0.5f, 0.2f)
            .SetEase(host::Ease::OutQuad)
            .SetOwner(*this)
            .OnComplete([this] {
                // Read again through the reference, since the barrel may be gone by the time the
                // recoil ends.
                if (host::GameObject* back = barrel.Get())
                    host::Tween::LocalMoveZ(*back, 0, 0.8f).SetEase(host::Ease::InOutQuad);
            });
    const host::GameObject* muzzle = shootPoint.Get();
    const host::GameObject* shape = bullet.Get();
    if (muzzle && shape)
        BulletShot{.shape = *shape,
                   .muzzle = muzzle->transform(),
                   .impulse = bulletForce,
                   .damage = damage,
                   .life = kShellLife,
                   .parent = GameManagerPlus::CurrentLevelRoot(),
                   .flash = &FeelingManager::smokeExpo,
                   .flashLife = kSmokeLife}
            .Fire();
    host::Tween::PunchScale(*this, {1, 1, 1}, 0.2f, 10, 1);
}

// Each punch finishes by easing to defScale rather than to the size found at the hit, so hits in
// quick succession do not leave the tank at a wrong size. With hp 10 and hits of 4, hp goes 6, 2,
// -2 and the third hit calls Die.
void EnemyVehicle::TakeDamage(float amount) {
    hp -= amount;
    host::Tween::PunchScale(*this, {0.5f, 0.5f, 0.5f}, 0.1f, 10, 1).SetOwner(*this).OnComplete([this] {
        host::Tween::Scale(*this, defScale, 0.05f);
    });
    if (hp <= 0) {
        host::Tweens::Kill(kIdleShake);
        Die();
    }
}

// The kill is counted here with HumanKilled, while VictimGone waits until the wreck goes. Clearing
// the flags ends the tick's work and stops a shot still being aimed.
void EnemyVehicle::Die() {
    if (!isAlive) return;  // a second shell in the same step finds the collider still on
    DeathShow::Play(gameObject());
    const host::Ref<host::GameObject> self = gameObjectRef();
    if (EnemyManager* enemies = EnemyManager::Instance.Get())
        enemies->EnemyList.erase(std::remove(enemies->EnemyList.begin(), enemies->EnemyList.end(), self),
                                 enemies->EnemyList.end());
    if (HumanTargetPositionActor* target = targetPosScript.Get()) target->Release();
    if (HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get()) spawns->HumanKilled();
    Push(CustomManagerEvents::HumanDied);
    canShoot = false;
    canThink = false;
    isAlive = false;
    // With the sphere off, the wreck no longer catches bullets through it; with the agent off, it
    // no longer steers.
    if (auto* sphere = GetComponent<host::SphereCollider>()) sphere->SetEnabled(false);
    if (host::NavMeshAgent* agent = navMesh.Get()) agent->SetEnabled(false);
    const host::Vec3 here = transform().position();
    if (const FeelingManager* feel = FeelingManager::Instance.Get()) {
        FeelingManager::Show(feel->tankExplosion, here, 2);
        Sounds::Play(Sounds::Explosion);
        if (host::GameObject* smoke = FeelingManager::Show(feel->tankLoopSmoke, here,
                                                           host::Quat::Euler(-90, 0, 0), 5, &gameObject()))
            smoke->transform().SetLocalScale({5, 5, 5});
    }
    for (host::MeshRenderer* r : gameObject().GetComponentsInChildren<host::MeshRenderer>(true)) {
        // The colour change runs over several frames, so it holds a reference that it checks on
        // each read and write, in case the renderer goes first.
        const host::Ref<host::MeshRenderer> renderer(r);
        host::Tween::ToColor(
            [renderer] { return renderer.alive() ? renderer.Get()->material().color : host::Color{}; },
            [renderer](host::Color c) {
                if (host::MeshRenderer* m = renderer.Get()) m->material().color = c;
            },
            host::Color{0.5f, 0.5f, 0.5f, 1}, 0.2f)
            .SetOwner(*this);
    }
    // The wreck stands for 5 seconds, shrinks for 0.2, and only then leaves its cash.
    TimeManager::After(*this, kWreckTime, [this] {
        host::Tween::Scale(*this, 0, 0.2f).SetEase(host::Ease::InBack).SetOwner(*this).OnComplete([this] {
            const HumanManager* humans = HumanManager::Instance.Get();
            if (const host::GameObject* c = humans ? humans->cashEnemy.Get() : nullptr) {
                // Parented to the level's root, not to the tank, so the cash survives the tank's
                // destruction just below.
                host::GameObject& cash = host::World::Current().Instantiate(
                    *c, transform().position(), host::Quat::identity(), GameManagerPlus::CurrentLevelRoot());
                HumanManager::DropCash(cash, cashPoint1);
            }
            host::Destroy(gameObject());
            // VictimGone comes before CheckLevelEnding, so the check runs with this wreck already
            // reported. Neither call needs the tank that has just been given up for destruction.
            if (HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get()) {
                spawns->VictimGone();
                spawns->CheckLevelEnding({});
            }
        });
    });
}

// Other posts' zones are ignored: the object must carry the tag and be this tank's own target.
// Arrival ends the spawned drive and marks the post as taken by this tank, until Die releases it.
void EnemyVehicle::OnZoneEnter(host::Collider& other) {
    host::GameObject& o = other.gameObject();
    HumanTargetPositionActor* target = targetPosScript.Get();
    if (!o.CompareTag("TargetPos") || !target || &target->gameObject() != &o) return;
    spawned = false;
    target->mySoldier = gameObjectRef();
    target->isAvailable = false;
}
