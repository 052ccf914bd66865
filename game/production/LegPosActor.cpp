/*
 * Adds its object to LegPosList, the legs' queue slots.
 */
#include "game/production/LegPosActor.h"

void LegPosActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->LegPosList.push_back(gameObjectRef());
}
