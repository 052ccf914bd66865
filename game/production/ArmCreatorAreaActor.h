// The arm creator zone (CreatorZoneActor): paid up, it publishes "OnArmCreate"; its object is tagged
// "ArmCreatorArea". In the first tutorial its fifth part opens the next zone.
#pragma once

#include "game/common/CustomManagerEvents.h"
#include "game/production/CreatorZoneActor.h"

class ArmCreatorAreaActor : public CreatorZoneActor {
public:
    ArmCreatorAreaActor()
        : CreatorZoneActor(&Game::Managers::ProductionLineManager::ArmList,
                           CustomManagerEvents::OnArmCreate) {}

    MECH_FIELDS(ArmCreatorAreaActor, CreatorZoneActor)

protected:
    void TutorialStep(LevelSpecial& level) override;
};
