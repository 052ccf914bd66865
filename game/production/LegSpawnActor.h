// Places a new leg at its spawn point, turned half round, when the leg zone is paid up
// ("OnLegCreate"), and appends it to LegList. Loose parts stay at the scene root. Nothing is placed
// while five legs wait.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"
#include "host/core/GameObject.h"
#include "host/core/Value.h"
#include "host/scene/Asset.h"

class LegSpawnActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    host::Ref<host::GameObject> legSpawnPoint;
    host::TemplateRef leg;
    host::Ref<host::GameObject> currentHeadBodyArmLeg;

    // Bus handler of "OnLegCreate"; the argument (the paid zone) is not read.
    void OnLegCreate(const host::Args& args);

    MECH_FIELDS(LegSpawnActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(legSpawnPoint), MECH_FIELD(leg), MECH_FIELD(currentHeadBodyArmLeg))

protected:
    void MB_Listen(bool status) override;
};
