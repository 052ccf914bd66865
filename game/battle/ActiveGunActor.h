// The arming zone before the war door: while the player stands in it, the player is armed and
// counted as out at war.
#pragma once

#include "framework/Actor.h"
#include "game/common/WarManager.h"

class ActiveGunActor : public Vantoro::ManagerFramework::Actor<Game::Managers::WarManager> {
public:
    MECH_FIELDS(ActiveGunActor, Vantoro::ManagerFramework::Actor<Game::Managers::WarManager>)

    void OnZoneStay(host::Collider& other) override;
};
