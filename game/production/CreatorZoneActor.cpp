/*
 * Each tick ends at CreatorZone::Show unless that returns true; then the tutorial step, Done, the
 * creation event and Rest follow in that order. Contact with the zone goes separately to
 * CreatorZone::Feedback.
 */
#include "game/production/CreatorZoneActor.h"

#include "game/production/CreatorZone.h"

using Game::Managers::ProductionLineManager;

void CreatorZoneActor::MB_Begin() {
    CreatorZone::Begin(*this);
}

void CreatorZoneActor::MB_Tick() {
    const ProductionLineManager* line = ProductionLineManager::Instance.Get();
    if (!line || !CreatorZone::Show(*this, line->*parts_)) return;
    if (LevelSpecial* level = CreatorZone::Tutorial()) TutorialStep(*level);
    CreatorZone::Done(*this);
    Push(createEvent_, Self());
    CreatorZone::Rest(*this);
}

void CreatorZoneActor::OnZoneStay(host::Collider& other) {
    CreatorZone::Feedback(*this, other.gameObject());
}

void CreatorZoneActor::Triggered() {
    Push(createEvent_, Self());
}
