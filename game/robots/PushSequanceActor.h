// The armor station at the end of the line: a complete head (tag "Head") entering it is turned
// round, carried down the station's armor points and, 1.5 s after it came in, destroyed; then the
// station asks for a robot ("OnRobotCreate").
#pragma once

#include "framework/Actor.h"
#include "game/common/ProductionLineManager.h"
#include "host/core/GameObject.h"

class PushSequanceActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    MECH_FIELDS(PushSequanceActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(otherObj))

    void OnZoneEnter(host::Collider& other) override;

private:
    // The last carrier that came in.
    host::Ref<host::GameObject> otherObj;
};
