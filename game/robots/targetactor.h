// A shooting-range target board: its five hit marks, hidden at begin; a robot's practice volley
// flies to them, shows them and plays their effects.
#pragma once

#include "framework/Actor.h"
#include "game/common/WarManager.h"
#include "host/core/GameObject.h"

class targetactor : public Vantoro::ManagerFramework::Actor<Game::Managers::WarManager> {
public:
    host::Ref<host::GameObject> bullet1;
    host::Ref<host::GameObject> bullet2;
    host::Ref<host::GameObject> bullet3;
    host::Ref<host::GameObject> bullet4;
    host::Ref<host::GameObject> bullet5;

    MECH_FIELDS(targetactor, Vantoro::ManagerFramework::Actor<Game::Managers::WarManager>,
                MECH_FIELD(bullet1), MECH_FIELD(bullet2), MECH_FIELD(bullet3), MECH_FIELD(bullet4),
                MECH_FIELD(bullet5))

protected:
    void MB_Begin() override;
};
