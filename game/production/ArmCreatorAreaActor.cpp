/*
 * Runs the arm zone through the shared CreatorZone steps. When Show succeeds for the arm list, the
 * tick advances any tutorial, finishes the round, pushes OnArmCreate and rests the zone.
 */
#include "game/production/ArmCreatorAreaActor.h"

#include "game/common/CustomManagerEvents.h"
#include "game/production/CreatorZone.h"

using Game::Managers::ProductionLineManager;

void ArmCreatorAreaActor::MB_Begin() {
    CreatorZone::Begin(*this);
}

void ArmCreatorAreaActor::MB_Tick() {
    const ProductionLineManager* line = ProductionLineManager::Instance.Get();
    if (!line || !CreatorZone::Show(*this, line->ArmList)) return;
    if (LevelSpecial* level = CreatorZone::Tutorial())
        CreatorZone::TutorialStep(level->creationArm, level->tutorialArrowHandCreator, level->armCreateZone, level->tutorialArrowLegCreator, level->legCreatorZone);
    CreatorZone::Done(*this);
    Push(CustomManagerEvents::OnArmCreate, Self());
    CreatorZone::Rest(*this);
}

void ArmCreatorAreaActor::OnZoneStay(host::Collider& other) {
    CreatorZone::Feedback(*this, other.gameObject());
}

void ArmCreatorAreaActor::Triggered() {
    // Pushes the same event directly, without the tutorial, Done or Rest steps.
    Push(CustomManagerEvents::OnArmCreate, Self());
}
