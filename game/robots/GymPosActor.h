// A gym position: an exercise station whose trigger volume's tag names the exercise ("Barbell",
// "Boxing", "Running", "Running2", "Dumbell"). Keeps itself in GymManager.GymPosList while free.
#pragma once

#include "framework/Actor.h"
#include "game/robots/GymManager.h"

class GymPosActor : public Vantoro::ManagerFramework::Actor<Game::Managers::GymManager> {
public:
    // No robot has claimed the position.
    bool isEmpty = false;

    MECH_FIELDS(GymPosActor, Vantoro::ManagerFramework::Actor<Game::Managers::GymManager>,
                MECH_FIELD(isEmpty))

protected:
    void MB_Init() override;
    void MB_Tick() override;
};
