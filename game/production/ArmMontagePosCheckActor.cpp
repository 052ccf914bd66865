/*
 * Adds its object to the line's arm montage points, if a line exists.
 */
#include "game/production/ArmMontagePosCheckActor.h"

void ArmMontagePosCheckActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->ArmMontajPos.push_back(gameObjectRef());
}
