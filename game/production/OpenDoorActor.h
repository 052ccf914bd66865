// A door on the line or at a station that drops out of the way when a head, the player or a robot
// touches it: down 10 units in a second, 2.5 s at the bottom, back up in a second. Callers call
// Triggered on every physics step they stand in it; each call starts the drop anew.
#pragma once

#include "framework/Actor.h"
#include "game/common/ProductionLineManager.h"
#include "host/core/Math.h"

class OpenDoorActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    // The door's world position at begin: where it rests closed.
    host::Vec3 doorPos{};

    void Triggered();

    MECH_FIELDS(OpenDoorActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(doorPos))

protected:
    void MB_Begin() override;
};
