/*
 * Counts tutorial bodies in creationBody; the fifth moves the arrow and the active volume to the
 * arm zone.
 */
#include "game/production/BodyCreatorAreaActor.h"

#include "game/production/CreatorZone.h"

void BodyCreatorAreaActor::TutorialStep(LevelSpecial& level) {
    CreatorZone::TutorialStep(level.creationBody, level.tutorialArrowBodyCreator, level.bodyCreatorZone,
                              level.tutorialArrowHandCreator, level.armCreateZone);
}
