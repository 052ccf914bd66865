// A shooting position of the polygon (tag "ShootingPos"): its name is a ten-character prefix
// followed by its number ("ShootSpot_12" is number 12), and its child 0 is the target carrier. Keeps itself
// in TrainingManager.TrainingPosList while free; the player standing on it takes it off the list until the
// next upkeep.
#pragma once

#include <cstdint>

#include "framework/Actor.h"
#include "game/robots/TrainingManager.h"

class TrainingPosActor : public Vantoro::ManagerFramework::Actor<Game::Managers::TrainingManager> {
public:
    bool isEmpty = false;
    int32_t nameNumber = 0;

    MECH_FIELDS(TrainingPosActor, Vantoro::ManagerFramework::Actor<Game::Managers::TrainingManager>,
                MECH_FIELD(isEmpty), MECH_FIELD(nameNumber))

    void OnZoneEnter(host::Collider& other) override;
    void OnZoneExit(host::Collider& other) override;

protected:
    void MB_Init() override;
    void MB_Begin() override;
    void MB_Tick() override;
};
