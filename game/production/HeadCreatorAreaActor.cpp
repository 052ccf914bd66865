/*
 * Publishes a head creation event when the zone's price is paid, then rests. Show decides whether
 * a head is due; the tutorial count, the flourish, the event and the rest follow in that order.
 */
#include "game/production/HeadCreatorAreaActor.h"

#include "game/common/CustomManagerEvents.h"
#include "game/production/CreatorZone.h"

using Game::Managers::ProductionLineManager;

void HeadCreatorAreaActor::MB_Begin() {
    CreatorZone::Begin(*this);
}

void HeadCreatorAreaActor::MB_Tick() {
    const ProductionLineManager* line = ProductionLineManager::Instance.Get();
    if (!line || !CreatorZone::Show(*this, line->HeadList)) return;
    // Heads count towards the tutorial only in the tutorial level; the fifth opens the body zone.
    if (LevelSpecial* level = CreatorZone::Tutorial())
        CreatorZone::TutorialStep(level->creationHead, level->tutorialArrowHeadCreator, level->headCreatorZone, level->tutorialArrowBodyCreator, level->bodyCreatorZone);
    CreatorZone::Done(*this);
    Push(CustomManagerEvents::OnHeadCreate, Self());
    CreatorZone::Rest(*this);
}

void HeadCreatorAreaActor::OnZoneStay(host::Collider& other) {
    CreatorZone::Feedback(*this, other.gameObject());
}

// HeadSpawnActor still applies its own limit, so this adds no head while five are listed.
void HeadCreatorAreaActor::Triggered() {
    Push(CustomManagerEvents::OnHeadCreate, Self());
}
