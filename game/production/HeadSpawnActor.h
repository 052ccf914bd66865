// Places a new head at its spawn point, parented to the level, when the head zone is paid up
// ("OnHeadCreate"); the head joins HeadList itself. Nothing is placed while five heads wait.
#pragma once

#include "framework/Actor.h"
#include "game/production/ProductionLineManager.h"
#include "host/core/GameObject.h"
#include "host/core/Math.h"
#include "host/core/Value.h"
#include "host/scene/Asset.h"

class HeadSpawnActor : public Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager> {
public:
    host::Ref<host::GameObject> headSpawnPoint;
    host::TemplateRef head;
    host::Vec3 headSpawnStartPos{18, 8, -2.9f};

    // Bus handler of "OnHeadCreate"; the argument (the paid zone) is not read.
    void OnHeadCreate(const host::Args& args);

    MECH_FIELDS(HeadSpawnActor, Vantoro::ManagerFramework::Actor<Game::Managers::ProductionLineManager>,
                MECH_FIELD(headSpawnPoint), MECH_FIELD(head), MECH_FIELD(headSpawnStartPos))

protected:
    void MB_Listen(bool status) override;
};
