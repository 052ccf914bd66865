// One bullet fired from a muzzle, told once for every shooter (the player, a robot at war, a
// soldier, a tank). The shooter fills in what differs and fires:
//
//   BulletShot{.shape = *shape, .muzzle = muzzle->transform(), .impulse = shootForce, .damage = damage,
//              .life = kBulletLife, .parent = GameManagerPlus::CurrentLevelRoot(),
//              .flash = &FeelingManager::muzzleFlashRed}
//       .Fire();
#pragma once

#include <optional>

#include "game/common/BulletType.h"
#include "game/common/FeelingManager.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Transform.h"

struct BulletShot {
    // The bullet's template, copied at the muzzle and turned as it.
    const host::GameObject& shape;
    const host::Transform& muzzle;
    // The one push at firing, of `impulse`: along `direction` (a unit vector), by default the
    // muzzle's forward.
    std::optional<host::Vec3> direction = std::nullopt;
    float impulse = 0;
    float damage = 0;
    // Seconds until the bullet goes.
    float life = 1;
    // Its parent; none for the scene's root.
    host::GameObject* parent = nullptr;
    // The FeelingManager's effect shown at the muzzle for `flashLife` seconds (none when unset),
    // turned as the muzzle where `flashTurned`, else unturned.
    host::TemplateRef Game::Managers::FeelingManager::*flash = nullptr;
    float flashLife = 1;
    bool flashTurned = false;
    // The bullet's type where the shooter sets it; else the template's stays.
    std::optional<BulletType> type = std::nullopt;

    // Makes the bullet, shows the flash, pushes the bullet and gives it its damage and lifetime.
    host::GameObject& Fire() const;
};
