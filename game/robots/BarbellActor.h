// Marks a barbell of the gym; it only registers with the gym's manager.
#pragma once

#include "framework/Actor.h"
#include "game/robots/GymManager.h"

class BarbellActor : public Vantoro::ManagerFramework::Actor<Game::Managers::GymManager> {
public:
    MECH_FIELDS(BarbellActor, Vantoro::ManagerFramework::Actor<Game::Managers::GymManager>)
};
