/*
 * Runs an enemy soldier: it walks or runs to its post, fights the nearest robot and falls when its
 * hit points are gone. A spawned soldier is shielded until OnZoneEnter sees it reach its own post.
 * The tick chooses between shooting, chasing and going back by squared distance and sets the
 * animator's flags; the shot itself comes from an animation event that calls Shoot. TakeDamage
 * leads to Die, which cuts the soldier out of the fight at once and starts a timed chain that
 * drops the remains and then destroys it.
 */
#include "game/battle/HumanActor.h"

#include <algorithm>

#include "game/battle/HumanSpawnManager.h"
#include "game/battle/HumanTargetPositionActor.h"
#include "game/common/BulletShot.h"
#include "game/common/CustomManagerEvents.h"
#include "game/common/EnemyManager.h"
#include "game/common/FeelingManager.h"
#include "game/common/RobotManager.h"
#include "game/common/TimeManager.h"
#include "game/common/WarManager.h"
#include "game/player/DeathShow.h"
#include "game/player/GameManagerPlus.h"
#include "game/player/LevelSpecial.h"
#include "game/player/PlayerManager.h"
#include "game/production/PlayerStackingActor.h"
#include "host/core/World.h"
#include "host/gfx/SkinnedMeshRenderer.h"
#include "host/physics/CapsuleCollider.h"
#include "host/physics/Collider.h"
#include "host/physics/Rigidbody.h"
#include "host/tween/Sequence.h"
#include "host/tween/Tween.h"
#include "shell/GameLevel.h"
#include "shell/LevelManager.h"

using Game::Managers::EnemyManager;
using Game::Managers::FeelingManager;
using Game::Managers::GameManagerPlus;
using Game::Managers::HumanManager;
using Game::Managers::HumanSpawnManager;
using Game::Managers::PlayerManager;
using Game::Managers::RobotManager;
using Game::Managers::TimeManager;
using Game::Managers::WarManager;

namespace {
constexpr float kBulletLife = 1;
constexpr float kFlashLife = 1;
constexpr float kDropDelay = 0.5f, kGoneDelay = 0.8f;
constexpr float kWeaponLife = 5;

// Takes out every equal entry and closes the gaps; a list without the entry stays as it is.
void Remove(std::vector<host::Ref<host::GameObject>>& list, const host::Ref<host::GameObject>& entry) {
    list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}

// The body's renderer is looked for on the first child only. Null means no child or no such
// renderer, and both callers then skip the material change.
host::SkinnedMeshRenderer* Body(const host::GameObject& soldier) {
    if (soldier.transform().childCount() == 0) return nullptr;
    return soldier.transform().GetChild(0)->gameObject().GetComponent<host::SkinnedMeshRenderer>();
}

// Without a HumanManager the level counts as still running.
bool LevelFinished() {
    const HumanManager* humans = HumanManager::Instance.Get();
    return humans && humans->levelFinish;
}
}  // namespace

void HumanActor::SetBool(std::string_view name, bool value) {
    if (host::Animator* a = timeReflectionAnimator.Get()) a->SetBool(name, value);
}

// Resets the pose by clearing each parameter the animator reports, so newly added flags need no
// entry here. Once the level is finished the parameters are left as they stand.
void HumanActor::FalseSetter() {
    if (LevelFinished()) return;
    host::Animator* a = timeReflectionAnimator.Get();
    if (!a) return;
    for (const host::AnimatorParameter& p : a->parameters()) a->SetBool(p.name, false);
}

// A heavy soldier has two gun objects, one for standing and one for running, and exactly one
// should show. Other types return at once, so the tick can call this without checking the type.
void HumanActor::ShowRunningMinigun(bool running) {
    if (humanType != HumanType::Heavy) return;
    if (host::GameObject* w = weapon.Get()) w->SetActive(!running);
    if (host::GameObject* m = heavyRunningMinigun.Get()) m->SetActive(running);
}

// Turns part of the way each frame. At a frame time of 0.01 s a factor of 45 covers 0.45 of the
// remaining angle and 75 covers 0.75; at 0.02 s the second would be 1.5 and is capped at 1, a full
// turn. A zero vector gives no direction to look in, hence the early return.
void HumanActor::Turn(host::Vec3 toward, float factor) {
    const host::Vec3 dir = toward - transform().position();
    if (dir.sqrMagnitude() <= 0) return;
    const float t = std::min(host::World::Current().time().deltaTime * factor, 1.0f);
    transform().SetRotation(host::Quat::Slerp(transform().rotation(), host::Quat::LookRotation(dir), t));
}

// Enters the soldier in the shared lists and collects the components and sizes that later steps
// depend on.
void HumanActor::MB_Begin() {
    const host::Ref<host::GameObject> self = gameObjectRef();
    if (EnemyManager* enemies = EnemyManager::Instance.Get()) enemies->EnemyList.push_back(self);
    if (WarManager* war = WarManager::Instance.Get()) war->WarList.push_back(self);
    navmeshAget = GetComponent<host::NavMeshAgent>();
    if (host::NavMeshAgent* agent = navmeshAget.Get()) agent->speed = kWalkSpeed;
    canShoot = true;
    timeReflectionAnimator = GetComponent<host::Animator>();
    // Must follow the animator lookup above, because without an animator it does nothing.
    FalseSetter();
    if (HumanManager* humans = HumanManager::Instance.Get()) humans->HumanList.push_back(self);
    // Sizes at rest for soldier and shield, read before any hit; the punches in TakeDamage return
    // to them.
    defScale = transform().localScale();
    if (const host::ParticleSystem* s = shield.Get()) defScaleParticle = s->transform().localScale();
    if (HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get()) spawns->spawningHumanCount -= 1;
    if (spawned) {
        if (host::ParticleSystem* s = shield.Get()) s->Play();
        shieldMode = true;
    }
    // The level's enemyUVType picks the body's material; with no GameLevel loaded, the body keeps
    // its own.
    host::SkinnedMeshRenderer* body = Body(gameObject());
    if (const auto* levels = Vantoro::Managers::LevelManager::Instance.Get())
        if (const auto* level = dynamic_cast<const Game::Helpers::GameLevel*>(levels->levelData.get());
            level && body) {
            switch (level->enemyUVType) {
                case Game::Helpers::EnemyUVType::Blue:
                    body->SetSharedMaterial(level->blueMat);
                    break;
                case Game::Helpers::EnemyUVType::Red:
                    body->SetSharedMaterial(level->redMat);
                    break;
                case Game::Helpers::EnemyUVType::Green:
                    body->SetSharedMaterial(level->greenMat);
                    break;
            }
        }
    // Runs after the level's material is set, so the weapon and the heavy gun's parts copy the
    // final one and match the body.
    if (body) {
        if (host::GameObject* w = weapon.Get())
            if (auto* r = w->GetComponent<host::MeshRenderer>()) r->SetSharedMaterial(body->sharedMaterial);
        if (humanType == HumanType::Heavy)
            for (const auto& part : heavyWeaponMeshes)
                if (host::MeshRenderer* r = part.Get()) r->SetSharedMaterial(body->sharedMaterial);
    }
}

void HumanActor::MB_Tick() {
    host::NavMeshAgent* agent = navmeshAget.Get();
    // The speed is set before the ready check, so a soldier that is not yet ready still runs to
    // its post at the spawn speed.
    if (agent) {
        if (spawned) {
            agent->speed = kSpawnSpeed;
            if (agent->remainingDistance() >= 0.1f) SetBool("Run2", true);
        } else {
            agent->speed = kWalkSpeed;
        }
    }
    if (!ready || LevelFinished()) return;
    if (humanHP != 0) {
        FindNearestEnemy();
        const host::GameObject* robot = closestRobot.Get();
        if (!robot) return;
        // Squared, so kShootBand and kChaseBand are limits on squared distance too.
        closestRobotDistance = (robot->transform().position() - transform().position()).sqrMagnitude();
    }
    const host::GameObject* robot = closestRobot.Get();
    // A soldier still on its way to the post goes no further: it neither turns to a robot nor
    // chases it.
    if (!robot || humanHP <= 0 || spawned) return;
    const float d = closestRobotDistance;
    const host::Vec3 there = robot->transform().position();
    // In range the soldier stands and shoots, turning at the slower factor. The Shoot flag only
    // sets the pose; the bullet waits for the animation's event.
    if (d < kShootBand) {
        if (agent) agent->isStopped = true;
        SetBool("Shoot", true);
        SetBool("Run2", false);
        Turn(there, 45);
        ShowRunningMinigun(false);
    } else if (d >= kShootBand && d < kChaseBand) {
        SetBool("Run2", true);
        SetBool("Shoot", false);
        if (agent) {
            agent->isStopped = false;
            agent->SetDestination(there);
        }
        Turn(there, 75);
        ShowRunningMinigun(true);
    } else if (d > kChaseBand) {
        // The robot is too far, so the soldier gives up the chase and returns to its post. The
        // running gun shows only while the agent really moves.
        SetBool("Shoot", false);
        if (const HumanTargetPositionActor* target = targetPosScript.Get(); target && agent) {
            agent->SetDestination(target->transform().position());
            agent->isStopped = false;  // back to its post
        }
        ShowRunningMinigun(agent && !agent->isStopped);
    }
    // Comes after the bands and overrides them: a soldier within 1 unit of its destination stops
    // running even if the chase has just set Run2.
    if (agent && agent->enabled() && agent->remainingDistance() < 1) {
        SetBool("Run2", false);
        agent->isStopped = true;
        const PlayerManager* players = PlayerManager::Instance.Get();
        const host::GameObject* player = players ? players->player.Get() : nullptr;
        // A new turn starts only once the last has ended; it aims at where the player stood when
        // it began.
        if (player && !facePlayer_.IsActive())
            facePlayer_ = host::Tween::LookAt(*this, player->transform().position(), 0.5f);
    }
}

void HumanActor::FindNearestEnemy() {
    const RobotManager* robots = RobotManager::Instance.Get();
    closestRobot = robots ? robots->NearestActiveRobot(transform().position(), &gameObject()) : nullptr;
}

// No timer here paces the shots: the rate follows how often the animation sends its "Shoot" event.
void HumanActor::OnAnimationEvent(std::string_view name) {
    if (name == "Shoot") Shoot();
}

// Checked again at the moment of the event, since the robot may have gone after the pose began,
// and Die clears canShoot. The bullet flies along the muzzle's forward, so its aim comes from
// Turn.
void HumanActor::Shoot() {
    if (!canShoot || !closestRobot.alive() || !ready) return;
    const host::GameObject* muzzle = bulletpoint.Get();
    const host::GameObject* shape = bulletHuman.Get();
    if (!muzzle || !shape) return;
    BulletShot{.shape = *shape,
               .muzzle = muzzle->transform(),
               .impulse = shootForce,
               .damage = damage,
               .life = kBulletLife,
               .parent = GameManagerPlus::CurrentLevelRoot(),
               .flash = &FeelingManager::muzzleFlashRed,
               .flashLife = kFlashLife}
        .Fire();
}

// The first check lets Die run only once, however many hits follow. While shieldMode is on, a hit
// only shakes the shield and costs nothing. Afterwards, with humanHP 10 and hits of 4, it goes 6,
// 2, -2 and the third hit kills.
void HumanActor::TakeDamage(float amount) {
    if (humanHP <= 0) return;
    if (shieldMode) {
        if (host::ParticleSystem* s = shield.Get()) {
            const host::Ref<host::GameObject> shieldObject = s->gameObjectRef();
            host::Tween::PunchScale(shieldObject, {0.1f, 0.1f, 0.1f}, 0.1f, 10, 1)
                .SetOwner(*this)
                .OnComplete([this] {
                    if (host::ParticleSystem* sh = shield.Get())
                        host::Tween::Scale(sh->gameObjectRef(), defScaleParticle, 0.1f);
                });
        }
    } else {
        humanHP -= amount;
        host::Tween::PunchScale(*this, {0.15f, 0.15f, 0.15f}, 0.1f, 10, 1).SetOwner(*this).OnComplete([this] {
            host::Tween::Scale(*this, defScale, 0.1f);
        });
    }
    if (humanHP <= 0) Die();
}

void HumanActor::Die() {
    DeathShow::Play(gameObject());
    if (HumanTargetPositionActor* target = targetPosScript.Get()) target->Release();
    // Brings the standing gun back into view before it is thrown, as a heavy soldier killed while
    // running has it hidden.
    if (humanType == HumanType::Heavy) ShowRunningMinigun(false);
    if (host::GameObject* w = weapon.Get()) {
        host::GameObject* root = GameManagerPlus::CurrentLevelRoot();
        // Moved out of the soldier first, or the weapon would be destroyed along with it.
        w->transform().SetParent(root ? &root->transform() : nullptr);
        auto* rb = w->GetComponent<host::Rigidbody>();
        if (rb) {
            // A kinematic body ignores forces, so this must come before the pushes, here and for
            // the spine below.
            rb->isKinematic = false;
            rb->AddForce(host::Vec3::up() * 10, host::ForceMode::Impulse);
            rb->AddForce(transform().forward() * -15, host::ForceMode::Impulse);
        }
        // Bound to the weapon, which outlives the soldier (gone 1.3 s after its fall); a weapon
        // without a body of its own is bound to the shared timer.
        const host::Component& owner = rb ? static_cast<const host::Component&>(*rb) : TimeManager::Get();
        const host::Ref<host::GameObject> dropped = w->ref();
        TimeManager::After(owner, kWeaponLife, [dropped] {
            if (!dropped.alive()) return;
            host::Tween::Scale(dropped, 0, 0.3f).SetEase(host::Ease::InBack).OnComplete([dropped] {
                if (host::GameObject* d = dropped.Get()) host::Destroy(*d);
            });
        });
    }
    canShoot = false;
    if (host::Material* m = normalMat.get()) m->floats["_UseEmission"] = 0;
    if (host::GameObject* s = spine.Get())
        if (auto* rb = s->GetComponent<host::Rigidbody>()) {
            rb->isKinematic = false;
            rb->AddForce(transform().forward() * -500, host::ForceMode::Impulse);
            rb->AddForce(host::Vec3::up() * 500, host::ForceMode::Impulse);
        }
    if (auto* capsule = GetComponent<host::CapsuleCollider>()) host::Destroy(*capsule);
    if (host::NavMeshAgent* agent = navmeshAget.Get()) host::Destroy(*agent);
    // The tick goes on until the soldier is destroyed; with the reference cleared it skips its
    // movement steps.
    navmeshAget = nullptr;
    const PlayerManager* players = PlayerManager::Instance.Get();
    // Cleared whichever enemy it held, so the player is not left with the fallen soldier as its
    // stored target.
    if (host::GameObject* player = players ? players->player.Get() : nullptr)
        if (auto* stacking = player->GetComponent<PlayerStackingActor>()) stacking->closestEnemy = nullptr;
    if (host::SkinnedMeshRenderer* body = Body(gameObject())) body->SetSharedMaterial(darkMat);
    const host::Ref<host::GameObject> self = gameObjectRef();
    if (HumanManager* humans = HumanManager::Instance.Get()) Remove(humans->HumanList, self);
    if (EnemyManager* enemies = EnemyManager::Instance.Get()) Remove(enemies->EnemyList, self);
    // With the animator off, the clips no longer pose the bones, and the push on the spine can
    // show.
    if (host::Animator* a = timeReflectionAnimator.Get()) a->SetEnabled(false);
    // The kill counts now; VictimGone follows only when the body goes.
    if (HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get()) spawns->HumanKilled();
    // The soul and the cash drop kDropDelay after the fall (none once the level is over), and the
    // soldier goes kGoneDelay after that.
    const host::Sequence remains = TimeManager::Steps(*this);
    // The chain's own handle is captured so that its first callback can end it. Killing it drops
    // the later steps too, so in that case the body stays and neither VictimGone nor HumanDied is
    // sent from here.
    remains.AppendInterval(kDropDelay)
        .AppendCallback([this, remains] {
            if (soul || LevelFinished()) {
                remains.Kill();
                return;
            }
            DropRemains();
        })
        .AppendInterval(kGoneDelay)
        .AppendCallback([this] {
            if (HumanSpawnManager* spawns = HumanSpawnManager::Instance.Get()) spawns->VictimGone();
            Push(CustomManagerEvents::HumanDied);
            host::Destroy(gameObject());
        });
}

// The soul and the cash go under the level's root and so outlast the soldier. The soul flag is set
// even when no soul template exists, which marks the drop as done. The shrink takes 0.1 s and is
// over well before the soldier is destroyed.
void HumanActor::DropRemains() {
    const HumanManager* humans = HumanManager::Instance.Get();
    const host::Vec3 here = transform().position();
    host::World& world = host::World::Current();
    if (const host::GameObject* s = humans ? humans->soul.Get() : nullptr)
        world.Instantiate(*s, here, host::Quat::identity(), GameManagerPlus::CurrentLevelRoot());
    soul = true;
    if (const host::GameObject* c = humans ? humans->cashEnemy.Get() : nullptr) {
        host::GameObject& cash =
            world.Instantiate(*c, here, host::Quat::identity(), GameManagerPlus::CurrentLevelRoot());
        HumanManager::DropCash(cash, cashPoint1);
    }
    host::Tween::Scale(*this, 0, 0.1f);
}

// Only the soldier's own post counts; zones of other posts are passed through. Arrival ends the
// shield, so from here hits cost hit points, and clearing spawned lets the tick start the fight.
// The post is marked as taken until Die releases it.
void HumanActor::OnZoneEnter(host::Collider& other) {
    host::GameObject& o = other.gameObject();
    const HumanTargetPositionActor* target = targetPosScript.Get();
    if (!o.CompareTag("TargetPos") || !target || &target->gameObject() != &o) return;
    spawned = false;
    if (host::ParticleSystem* s = shield.Get()) s->Stop();
    shieldMode = false;
    targetPosScript->mySoldier = gameObjectRef();
    targetPosScript->isAvailable = false;
}
