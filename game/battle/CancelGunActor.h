// The disarming zone on the way back from the battlefield: an armed player entering it puts the
// gun away.
#pragma once

#include "framework/Actor.h"
#include "game/common/WarManager.h"

class CancelGunActor : public Vantoro::ManagerFramework::Actor<Game::Managers::WarManager> {
public:
    MECH_FIELDS(CancelGunActor, Vantoro::ManagerFramework::Actor<Game::Managers::WarManager>)

    void OnZoneEnter(host::Collider& other) override;
};
