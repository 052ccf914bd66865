// Loose legs on the line: spawned into LegList, they slide along their queue slots, settle at
// slot 0 and wait; when the head first in HeadBodyArmList waits at the montage point the part flies
// onto it and turns into the head's inner model.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"
#include "host/core/GameObject.h"

class LegActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    // Waits at slot 0 for its head.
    bool readytoheadmerge = false;
    // Its merge move has started.
    bool merged = false;
    // Has settled at slot 0.
    bool ready = false;
    // The head being fitted.
    host::Ref<host::GameObject> head;
    // The head's leg model (0/0/0/0) that this part turns into.
    host::Ref<host::GameObject> leg;

    MECH_FIELDS(LegActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(readytoheadmerge), MECH_FIELD(merged), MECH_FIELD(ready), MECH_FIELD(head),
                MECH_FIELD(leg))

protected:
    void MB_Tick() override;
};
