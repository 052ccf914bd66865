/*
 * Counts tutorial arms in creationArm; the fifth moves the arrow and the active volume to the leg
 * zone.
 */
#include "game/production/ArmCreatorAreaActor.h"

#include "game/production/CreatorZone.h"

void ArmCreatorAreaActor::TutorialStep(LevelSpecial& level) {
    CreatorZone::TutorialStep(level.creationArm, level.tutorialArrowHandCreator, level.armCreateZone,
                              level.tutorialArrowLegCreator, level.legCreatorZone);
}
