// Loose body on the line: spawned into BodyList, they slide along their queue slots, settle at
// slot 0 and wait; when the head first in HeadList waits at the montage point the part flies
// onto it and turns into the head's inner model.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"
#include "host/core/GameObject.h"

class BodyActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    // Waits at slot 0 for its head.
    bool readytoheadmerge = false;
    // Its merge move has started.
    bool merged = false;
    // Has settled at slot 0.
    bool ready = false;
    // The head's body model (0/0) that this body turns into.
    host::Ref<host::GameObject> body;
    // The head being fitted.
    host::Ref<host::GameObject> head;

    MECH_FIELDS(BodyActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(readytoheadmerge), MECH_FIELD(merged), MECH_FIELD(ready), MECH_FIELD(body),
                MECH_FIELD(head))

protected:
    void MB_Begin() override;
    void MB_Tick() override;
};
