// The attack field of a level: the war area whose level its upgrade zone raises, one step at a
// time, each step announced with "GetUpgrade". The level reaches it through attackFieldHolder.
#pragma once

#include "framework/Actor.h"
#include "game/battle/AttackFieldLevel.h"
#include "game/common/PanTarget.h"
#include "host/core/GameObject.h"
#include "shell/LevelManager.h"

class AttackFieldHolder : public Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>,
                          public PanTarget {
public:
    AttackFieldLevel attackFieldLevel = AttackFieldLevel::Level1;
    // Must be true in the scene for the first step; re-armed 0.1 s after each step.
    bool canUpgrade = false;
    // The place the attack field camera looks at.
    host::Ref<host::GameObject> attackFieldPanPos;
    host::Ref<host::GameObject> PanPoint() const override { return attackFieldPanPos; }

    AttackFieldHolder() {
        TakeOver(Hook::Begin);
        TakeOver(Hook::Tick);
    }

    // One step up (Level1 -> Level2 -> Level3) while re-armed; announces it with "GetUpgrade".
    void Upgrade();

    MECH_FIELDS(AttackFieldHolder, Vantoro::ManagerFramework::Actor<Vantoro::Managers::LevelManager>,
                MECH_FIELD(attackFieldLevel), MECH_FIELD(canUpgrade), MECH_FIELD(attackFieldPanPos))
};
