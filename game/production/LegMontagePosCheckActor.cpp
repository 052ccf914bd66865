/*
 * Adds its object to LegMontajPos when it begins.
 */
#include "game/production/LegMontagePosCheckActor.h"

void LegMontagePosCheckActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->LegMontajPos.push_back(gameObjectRef());
}
