/*
 * Publishes a body creation event whenever the zone is paid up, using the shared CreatorZone
 * steps, and passes contacts on to the frame's feedback.
 */
#include "game/production/BodyCreatorAreaActor.h"

#include "game/common/CustomManagerEvents.h"
#include "game/production/CreatorZone.h"

using Game::Managers::ProductionLineManager;

void BodyCreatorAreaActor::MB_Begin() {
    CreatorZone::Begin(*this);
}

void BodyCreatorAreaActor::MB_Tick() {
    const ProductionLineManager* line = ProductionLineManager::Instance.Get();
    if (!line || !CreatorZone::Show(*this, line->BodyList)) return;
    if (LevelSpecial* level = CreatorZone::Tutorial())
        CreatorZone::TutorialStep(level->creationBody, level->tutorialArrowBodyCreator, level->bodyCreatorZone, level->tutorialArrowHandCreator, level->armCreateZone);
    CreatorZone::Done(*this);
    Push(CustomManagerEvents::OnBodyCreate, Self());
    // The price stays at zero or below during the rest, so only refresh, set here, stops the next
    // tick from publishing again.
    CreatorZone::Rest(*this);
}

void BodyCreatorAreaActor::OnZoneStay(host::Collider& other) {
    CreatorZone::Feedback(*this, other.gameObject());
}
