/*
 * Plays the shot's sound at begin and settles what a touched collider means for the bullet. The
 * bullet's type puts it on the player's side, which hurts soldiers and tanks, or on the enemy's,
 * which hurts the player and robots. The tag of the touched object then picks the effects and the
 * component that takes the damage. An unmatched touch changes nothing, so the bullet flies on
 * until its lifetime ends.
 */
#include "game/battle/Bullet.h"

#include "game/battle/EnemyVehicle.h"
#include "game/battle/HumanActor.h"
#include "game/common/FeelingManager.h"
#include "game/production/PlayerStackingActor.h"
#include "game/robots/RobotActor.h"
#include "host/core/World.h"
#include "host/physics/Collider.h"
#include "shell/Sounds.h"

using Game::Managers::FeelingManager;

namespace {
constexpr float kEffectLife = 2;

// Takes a pointer to the member, not the template itself, so the manager is read only once it is
// known to exist; without one no effect shows.
void Effect(host::TemplateRef FeelingManager::*which, host::Vec3 at) {
    if (const FeelingManager* feel = FeelingManager::Instance.Get())
        FeelingManager::Show(feel->*which, at, kEffectLife);
}
}  // namespace

void Bullet::OnBegin() {
    switch (bulletType) {
        case BulletType::Tank:
            Sounds::Play(Sounds::ShotTank);
            break;
        case BulletType::Infantry:
            Sounds::Play(Sounds::ShotInfantry);
            break;
        case BulletType::Heavy:
            Sounds::Play(Sounds::ShotHeavy);
            break;
        case BulletType::CompanionRobot:
            Sounds::Play(Sounds::ShotRobot);
            break;
        case BulletType::Player:
            Sounds::Play(Sounds::ShotPlayer);
            break;
    }
}

void Bullet::OnZoneEnter(host::Collider& other) {
    // A disabled bullet or one on an inactive object deals no damage.
    if (!isActiveAndEnabled()) return;
    host::GameObject& hit = other.gameObject();
    const host::Vec3 here = transform().position();
    const bool friendly = bulletType == BulletType::Player || bulletType == BulletType::CompanionRobot;
    const bool soldierShot = bulletType == BulletType::Infantry || bulletType == BulletType::Heavy;
    const bool shell = bulletType == BulletType::Tank;
    bool used = false;
    // The tag alone uses the bullet up: a soldier-tagged object without a HumanActor still stops
    // it, only no damage is dealt.
    if (friendly && (hit.CompareTag("InfantrySoldier") || hit.CompareTag("HeavySoldier"))) {
        Effect(&FeelingManager::explosionBullet, here);
        if (HumanActor* soldier = hit.GetComponent<HumanActor>()) soldier->TakeDamage(damage);
        used = true;
    } else if (friendly && hit.CompareTag("Tank")) {
        Effect(&FeelingManager::explosionBullet, here);
        if (EnemyVehicle* vehicle = hit.GetComponent<EnemyVehicle>()) vehicle->TakeDamage(damage);
        used = true;
    } else if (shell && hit.CompareTag("Ground")) {
        Effect(&FeelingManager::explosion, here);
        used = true;
    } else if ((shell || soldierShot) && hit.CompareTag("Player")) {
        Effect(&FeelingManager::explosionBullet, here);
        if (shell) Effect(&FeelingManager::explosion, here);
        if (PlayerStackingActor* player = hit.GetComponent<PlayerStackingActor>()) player->TakeDamage(damage);
        used = true;
    } else if ((shell || soldierShot) && hit.CompareTag("Robot")) {
        Effect(&FeelingManager::explosionBullet, here);
        if (shell) Effect(&FeelingManager::explosion, here);
        if (RobotActor* robot = hit.GetComponent<RobotActor>()) robot->TakeDamage(damage);
        used = true;
    }
    // Reached with used still false when no tag fits the shooter's side, as when a soldier's
    // bullet touches another soldier.
    if (!used) return;
    Sounds::Play(shell ? Sounds::Explosion : Sounds::Hit);
    host::Destroy(gameObject());
}
