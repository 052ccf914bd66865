/*
 * Adds its object to LegLocationList, in order of beginning.
 */
#include "game/production/LegPosCheckActor.h"

void LegPosCheckActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->LegLocationList.push_back(gameObjectRef());
}
