// The head creator zone (CreatorZoneActor): paid up, it publishes "OnHeadCreate"; its object is tagged
// "HeadCreatorArea". In the first tutorial its fifth part opens the next zone.
#pragma once

#include "game/common/CustomManagerEvents.h"
#include "game/production/CreatorZoneActor.h"

class HeadCreatorAreaActor : public CreatorZoneActor {
public:
    HeadCreatorAreaActor()
        : CreatorZoneActor(&Game::Managers::ProductionLineManager::HeadList,
                           CustomManagerEvents::OnHeadCreate) {}

    MECH_FIELDS(HeadCreatorAreaActor, CreatorZoneActor)

protected:
    void TutorialStep(LevelSpecial& level) override;
};
