#include "game/production/LegCreatorAreaActor.h"

#include "game/player/CameraManager.h"
#include "game/production/CreatorZone.h"

using Game::Managers::CameraManager;

void LegCreatorAreaActor::TutorialStep(LevelSpecial& level) {
    // The gym button (robots/) is only switched by its volume, so it is reached as a component.
    const host::Ref<host::Component> gymButton(level.gymButton.handle());
    if (CreatorZone::TutorialStep(level.creationLeg, level.tutorialArrowLegCreator, level.legCreatorZone,
                                  level.tutorialArrowGymButton, gymButton))
        if (CameraManager* cameras = CameraManager::Instance.Get()) cameras->TutorialPan(0);
}
