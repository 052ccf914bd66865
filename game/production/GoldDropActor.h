// Marks a cash drop; it only registers with the player manager.
#pragma once

#include "framework/Actor.h"
#include "game/player/PlayerManager.h"

class GoldDropActor : public Vantoro::ManagerFramework::Actor<Game::Managers::PlayerManager> {
public:
    MECH_FIELDS(GoldDropActor, Vantoro::ManagerFramework::Actor<Game::Managers::PlayerManager>)
};
