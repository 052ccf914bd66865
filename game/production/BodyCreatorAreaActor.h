// The body creator zone (CreatorZoneActor): paid up, it publishes "OnBodyCreate"; its object is tagged
// "BodyCreatorArea". In the first tutorial its fifth part opens the next zone.
#pragma once

#include "game/common/CustomManagerEvents.h"
#include "game/production/CreatorZoneActor.h"

class BodyCreatorAreaActor : public CreatorZoneActor {
public:
    host::Ref<host::GameObject> bodySpawnPoint;
    host::Ref<host::GameObject> body;

    BodyCreatorAreaActor()
        : CreatorZoneActor(&Game::Managers::ProductionLineManager::BodyList,
                           CustomManagerEvents::OnBodyCreate) {}

    MECH_FIELDS(BodyCreatorAreaActor, CreatorZoneActor, MECH_FIELD(bodySpawnPoint), MECH_FIELD(body))

protected:
    void TutorialStep(LevelSpecial& level) override;
};
