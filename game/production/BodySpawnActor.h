// Places a new body at its spawn point, turned half round, when the body zone is paid up
// ("OnBodyCreate"), and appends it to BodyList. Loose parts stay at the scene root. Nothing is placed
// while five bodys wait.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"
#include "host/core/GameObject.h"
#include "host/core/Value.h"
#include "host/scene/Asset.h"

class BodySpawnActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    host::Ref<host::GameObject> bodySpawnPoint;
    host::TemplateRef body;
    host::Ref<host::GameObject> currentHead;

    // Bus handler of "OnBodyCreate"; the argument (the paid zone) is not read.
    void OnBodyCreate(const host::Args& args);

    MECH_FIELDS(BodySpawnActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(bodySpawnPoint), MECH_FIELD(body), MECH_FIELD(currentHead))

protected:
    void MB_Listen(bool status) override;
};
