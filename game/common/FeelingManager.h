// The game's one-shot effect templates in one place: muzzle flashes, sparks, explosions, smoke
// and cash pop-ups. Whoever shows an effect makes a copy of one at a position and destroys it
// after a fixed time (Show). It takes over its begin and frame hooks with nothing in them, so it
// never listens to anything.
#pragma once

#include "framework/Manager.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/scene/Asset.h"

namespace Game::Managers {

class FeelingManager : public Vantoro::ManagerFramework::Manager<FeelingManager> {
public:
    host::TemplateRef muzzleFlash;
    host::TemplateRef muzzleFlashRed;
    host::TemplateRef spark;
    host::TemplateRef smokeExpo;
    host::TemplateRef explosion;
    host::TemplateRef explosionBullet;
    host::TemplateRef buttonDropCash;
    host::TemplateRef tankExplosion;
    host::TemplateRef tankLoopSmoke;
    host::TemplateRef buttonNova;
    host::TemplateRef helperLevelUp;
    host::TemplateRef itemPopUp;

    // A copy of `effect` at `position` with identity rotation, destroyed `lifetime` seconds
    // later; none when the template is not set.
    static host::GameObject* Show(const host::TemplateRef& effect, host::Vec3 position, float lifetime);
    // The same turned by `rotation`, and parented to `parent` (where given) at that place.
    static host::GameObject* Show(const host::TemplateRef& effect, host::Vec3 position, host::Quat rotation,
                                  float lifetime, host::GameObject* parent = nullptr);

    FeelingManager() {
        TakeOver(Hook::Begin);
        TakeOver(Hook::Tick);
    }

    MECH_FIELDS(FeelingManager, Vantoro::ManagerFramework::Manager<FeelingManager>, MECH_FIELD(muzzleFlash),
                MECH_FIELD(muzzleFlashRed), MECH_FIELD(spark), MECH_FIELD(smokeExpo), MECH_FIELD(explosion),
                MECH_FIELD(explosionBullet), MECH_FIELD(buttonDropCash), MECH_FIELD(tankExplosion),
                MECH_FIELD(tankLoopSmoke), MECH_FIELD(buttonNova), MECH_FIELD(helperLevelUp),
                MECH_FIELD(itemPopUp))
};

}  // namespace Game::Managers
