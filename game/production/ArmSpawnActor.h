// Places a new arm at its spawn point, turned half round, when the arm zone is paid up
// ("OnArmCreate"), and appends it to ArmList. Loose parts stay at the scene root. Nothing is placed
// while five arms wait.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"
#include "host/core/GameObject.h"
#include "host/core/Value.h"
#include "host/scene/Asset.h"

class ArmSpawnActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    host::Ref<host::GameObject> armSpawnPoint;
    host::TemplateRef arm;
    host::Ref<host::GameObject> currentHeadBodyArm;

    // Bus handler of "OnArmCreate"; the argument (the paid zone) is not read.
    void OnArmCreate(const host::Args& args);

    MECH_FIELDS(ArmSpawnActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(armSpawnPoint), MECH_FIELD(arm), MECH_FIELD(currentHeadBodyArm))

protected:
    void MB_Listen(bool status) override;
};
