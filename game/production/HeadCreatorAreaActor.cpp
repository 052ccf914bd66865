/*
 * Passes CreatorZone::TutorialStep the head zone's counter, arrow and zone, followed by the body
 * zone's arrow and zone.
 */
#include "game/production/HeadCreatorAreaActor.h"

#include "game/production/CreatorZone.h"

void HeadCreatorAreaActor::TutorialStep(LevelSpecial& level) {
    CreatorZone::TutorialStep(level.creationHead, level.tutorialArrowHeadCreator, level.headCreatorZone,
                              level.tutorialArrowBodyCreator, level.bodyCreatorZone);
}
