/*
 * Builds one bullet at the muzzle, then hands it its push, damage, type and lifetime in a single
 * call.
 */
#include "game/battle/BulletShot.h"

#include "game/battle/Bullet.h"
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
    // The direction is not normalized here, so a vector of length 2 would double the push.
    if (auto* rb = bullet.GetComponent<host::Rigidbody>())
        rb->AddForce(direction.value_or(muzzle.forward()) * impulse, host::ForceMode::Impulse);
    // Damage replaces the template's value in any case, the type only when one is given.
    if (auto* b = bullet.GetComponent<Bullet>()) {
        b->damage = damage;
        if (type) b->bulletType = *type;
    }
    world.Destroy(bullet, life);
    return bullet;
}
