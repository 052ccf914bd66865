// Shows the cash the player carries (PlayerManager.cashCount) in the UI text on its object,
// refreshed every frame.
#pragma once

#include "framework/Actor.h"
#include "game/player/PlayerManager.h"

class GoldSetterActor : public Vantoro::ManagerFramework::Actor<Game::Managers::PlayerManager> {
public:
    MECH_FIELDS(GoldSetterActor, Vantoro::ManagerFramework::Actor<Game::Managers::PlayerManager>)

protected:
    void MB_Tick() override;
};
