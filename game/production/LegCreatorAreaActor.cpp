#include "game/production/LegCreatorAreaActor.h"

#include "game/player/CameraManager.h"
#include "game/production/CreatorZone.h"
#include "game/robots/ButtonSpecial.h"

using Game::Managers::CameraManager;

void LegCreatorAreaActor::TutorialStep(LevelSpecial& level) {
    if (CreatorZone::TutorialStep(level.creationLeg, level.tutorialArrowLegCreator, level.legCreatorZone,
                                  level.tutorialArrowGymButton, level.gymButton))
        if (CameraManager* cameras = CameraManager::Instance.Get()) cameras->TutorialPan(0);
}
