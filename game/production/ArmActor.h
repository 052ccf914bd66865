// Loose arms on the line: spawned into ArmList, they slide along their queue slots, settle at
// slot 0 and wait; when the head first in HeadBodyList waits at the montage point the part flies
// onto it and turns into the head's inner model.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"
#include "host/core/GameObject.h"

class ArmActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    // Waits at slot 0 for its head.
    bool readytoheadmerge = false;
    // Its merge move has started.
    bool merged = false;
    // Has settled at slot 0.
    bool ready = false;
    // The head being fitted.
    host::Ref<host::GameObject> head;
    // The head's arm model (0/0/1) that this part turns into.
    host::Ref<host::GameObject> arm;

    MECH_FIELDS(ArmActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(readytoheadmerge), MECH_FIELD(merged), MECH_FIELD(ready), MECH_FIELD(head),
                MECH_FIELD(arm))

protected:
    void MB_Tick() override;
};
