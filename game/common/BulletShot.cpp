/*
 * Fires one shot: it places a copy of the bullet shape at the muzzle, shows an optional flash,
 * pushes and loads the bullet if it has the parts for that, and sets its removal after its life.
 */
#include "game/common/BulletShot.h"

#include "host/core/World.h"
#include "host/physics/Rigidbody.h"

using Game::Managers::FeelingManager;

host::GameObject& BulletShot::Fire() const {
    host::World& world = host::World::Current();
    const host::Vec3 at = muzzle.position();
    const host::Quat facing = muzzle.rotation();
    host::GameObject& bullet = world.Instantiate(shape, at, facing, parent);
    if (flash)
        if (const FeelingManager* feel = FeelingManager::Instance.Get())
            FeelingManager::Show(feel->*flash, at, flashTurned ? facing : host::Quat::identity(), flashLife);
    if (auto* rb = bullet.GetComponent<host::Rigidbody>())
        rb->AddForce(direction.value_or(muzzle.forward()) * impulse, host::ForceMode::Impulse);
    if (auto* load = bullet.GetComponent<ShotLoad>()) load->Load(damage, type);
    world.Destroy(bullet, life);
    return bullet;
}
