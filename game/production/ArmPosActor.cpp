/*
 * Registers this object as a slot for loose arms, or does nothing without a manager.
 */
#include "game/production/ArmPosActor.h"

void ArmPosActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->ArmPosList.push_back(gameObjectRef());
}
