// The leg creator zone (CreatorZoneActor): paid up, it publishes "OnLegCreate"; its object is tagged
// "LegCreatorArea". In the first tutorial its fifth part hands the tour on to the gym button.
#pragma once

#include "game/common/CustomManagerEvents.h"
#include "game/production/CreatorZoneActor.h"

class LegCreatorAreaActor : public CreatorZoneActor {
public:
    LegCreatorAreaActor()
        : CreatorZoneActor(&Game::Managers::ProductionLineManager::LegList,
                           CustomManagerEvents::OnLegCreate) {}

    MECH_FIELDS(LegCreatorAreaActor, CreatorZoneActor)

protected:
    void TutorialStep(LevelSpecial& level) override;
};
