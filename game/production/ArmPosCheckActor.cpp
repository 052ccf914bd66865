/*
 * Registers this object as a slot for armed heads; isEmpty plays no part in it.
 */
#include "game/production/ArmPosCheckActor.h"

void ArmPosCheckActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->ArmLocationList.push_back(gameObjectRef());
}
