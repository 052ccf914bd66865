/*
 * Registers this object in HeadLocationList; slot 0 is where the body approach starts.
 */
#include "game/production/HeadPosCheckActor.h"

void HeadPosCheckActor::MB_Begin() {
    if (auto* line = Game::Managers::ProductionLineManager::Instance.Get()) line->HeadLocationList.push_back(gameObjectRef());
}
