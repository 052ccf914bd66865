/*
 * Runs the pay zone for legs by handing the shared work to CreatorZone. While Show returns false
 * the tick stops there; after that it pushes OnLegCreate, on which LegSpawnActor places the part.
 */
#include "game/production/LegCreatorAreaActor.h"

#include "game/common/CustomManagerEvents.h"
#include "game/player/CameraManager.h"
#include "game/production/CreatorZone.h"
#include "game/robots/ButtonSpecial.h"

using Game::Managers::CameraManager;
using Game::Managers::ProductionLineManager;

void LegCreatorAreaActor::MB_Begin() {
    CreatorZone::Begin(*this);
}

void LegCreatorAreaActor::MB_Tick() {
    const ProductionLineManager* line = ProductionLineManager::Instance.Get();
    if (!line || !CreatorZone::Show(*this, line->LegList)) return;
    if (LevelSpecial* level = CreatorZone::Tutorial())
        if (CreatorZone::TutorialStep(level->creationLeg, level->tutorialArrowLegCreator, level->legCreatorZone, level->tutorialArrowGymButton, level->gymButton)) {
            if (CameraManager* cameras = CameraManager::Instance.Get()) cameras->TutorialPan(0);
        }
    CreatorZone::Done(*this);
    Push(CustomManagerEvents::OnLegCreate, Self());
    CreatorZone::Rest(*this);
}

void LegCreatorAreaActor::OnZoneStay(host::Collider& other) {
    CreatorZone::Feedback(*this, other.gameObject());
}

// Pushes the same event without asking CreatorZone about the price; the spawner's own limit on
// waiting legs still applies.
void LegCreatorAreaActor::Triggered() {
    Push(CustomManagerEvents::OnLegCreate, Self());
}
