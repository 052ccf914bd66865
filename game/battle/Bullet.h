// A fired shot: a body pushed once at firing and destroyed after its lifetime, carrying its damage
// and its type; the type decides what it may hit. A hit shows the effects of the hit table and
// uses the bullet up; anything else it touches it flies through. Each shot and hit sounds.
#pragma once

#include "game/common/BulletShot.h"
#include "game/common/BulletType.h"
#include "host/core/Component.h"

class Bullet : public host::Component, public ShotLoad {
public:
    float damage = 0;
    BulletType bulletType = BulletType::Infantry;

    MECH_FIELDS(Bullet, host::Component, MECH_FIELD(damage), MECH_FIELD(bulletType))

    void Load(float shotDamage, std::optional<BulletType> type) override {
        damage = shotDamage;
        if (type) bulletType = *type;
    }
    void OnBegin() override;  // the shot's sound, by type
    void OnZoneEnter(host::Collider& other) override;
};
